#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/CameraState.h"
#include "platform/render/DrawRecords.h"
#include "platform/render/LightState.h"

namespace platform {

// Everything one frame draws. Fill it each frame after Clear(), which keeps the capacity of
// every list, so a steady frame allocates nothing.
class RenderList {
public:
    CameraState camera;
    LightState light;
    glm::vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
    // The UI canvas stretched over the target; keep its aspect equal to the target's.
    glm::vec2 canvasSize{1080.0f, 1920.0f};

    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<TextDraw> texts;
    std::vector<WorldImageDraw> worldImages;
    std::vector<ScreenItem> screenItems;

    // Empties the draw lists; camera, light, clear colour and canvas stay.
    void Clear();

    MeshDraw& AddMesh(MeshHandle mesh, const glm::mat4& world, const glm::vec4& colour);
    ParticleDraw& AddParticle(const glm::vec3& position, float size, const glm::vec4& colour);
    TextDraw& AddText(std::string_view text, const glm::vec3& position, float size,
                      const glm::vec4& colour);
    WorldImageDraw& AddWorldImage(const glm::vec3& position, const glm::vec2& size, float fill);
    ScreenItem& AddScreenQuad(const glm::vec4& rect, const glm::vec4& colour);
    ScreenItem& AddScreenText(std::string_view text, const glm::vec4& rect, float size,
                              const glm::vec4& colour);

    TextRange StoreText(std::string_view text);
    std::string_view Text(const TextRange& range) const;

private:
    std::string textPool_;
};

}  // namespace platform
