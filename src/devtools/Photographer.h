#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {
class Camera;
}  // namespace platform

class Monster;

// Photographs every level of every listed unit against a transparent background, one PNG a
// picture: "<folder>/<unit object's name>_<level>.png".
class Photographer : public platform::Component {
public:
    // Appended directly to the data folder's path.
    std::string folder = "/Game/Screenshots";
    // When set, replaces the data folder as the start of the path (the capture tool).
    std::filesystem::path root;
    float delay = 0.1f;
    std::vector<platform::Ref<Monster>> monsters;

    bool IsDone() const { return done; }
    int PicturesTaken() const { return taken; }
    std::filesystem::path OutputFolder() const;

    // Renders `camera` once off-screen with a transparent background and writes a PNG; false
    // when nothing could be rendered or written.
    static bool TakeTransparentScreenshot(platform::Camera& camera, int width, int height,
                                          const std::string& savePath);

    void OnStart() override;

private:
    platform::Routine Capture();

    bool done = false;
    int taken = 0;
};
