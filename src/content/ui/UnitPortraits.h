#pragma once

#include <map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderHandles.h"
#include "records/MonsterType.h"

namespace platform {
class Camera;
class IRenderer;
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace platform

namespace content::ui {

class PortraitImage;

// The pictures of the unit looks that cards and buttons show: each look is photographed
// against a transparent background the first time it is asked for, at the size the screen
// shows it, and kept while an image shows it. A picture no image has shown for
// RELEASE_SECONDS goes, and is photographed again, the same, when asked for again. Without a
// renderer (headless) every picture is the empty handle.
class UnitPortraits : public platform::Component {
public:
    // The photograph; smaller pictures are its mipmap levels, so none is blurrier on screen.
    static constexpr glm::ivec2 PICTURE_SIZE{256, 256};
    static constexpr int SMALLEST_SIDE = 32;
    static constexpr float RELEASE_SECONDS = 1.0f;

    // The side of the picture an image this many pixels wide on screen needs: the photograph
    // halved while the half is still at least as wide, never smaller than SMALLEST_SIDE.
    static int SideFor(float pixels);

    // The picture as kept (the full photograph when new); for tools and tests.
    platform::TargetHandle Get(MonsterType type, int level);
    // A picture at least SideFor(pixels) wide; one kept smaller is photographed again.
    platform::TargetHandle Get(MonsterType type, int level, float pixels);
    // The image shows the look from now on, asking for it each frame it is shown (level < 0:
    // nothing).
    void Show(platform::ui::RawImage& image, MonsterType type, int level);
    int PicturesMade() const { return static_cast<int>(made_.size()); }
    // Photographs taken since the scene began (remade ones included).
    int PhotosTaken() const { return photos_; }

    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    struct Picture {
        platform::TargetHandle texture;
        int side = 0;
        double lastShown = 0.0;
    };

    platform::Camera& StageCamera();
    Picture Photograph(MonsterType type, int level, int side);
    void Release(platform::TargetHandle texture);

    std::map<std::pair<MonsterType, int>, Picture> made_;
    // Pictures replaced by larger ones, released once no image shows them.
    std::vector<platform::TargetHandle> replaced_;
    std::vector<platform::Ref<PortraitImage>> images_;
    platform::IRenderer* owner_ = nullptr;
    platform::Camera* camera_ = nullptr;
    int photos_ = 0;
};

}  // namespace content::ui
