#include "content/ui/UnitPortraits.h"

#include <string>

#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/IRenderer.h"

namespace content::ui {
namespace {

// Far below the battlefield and the popups' 3D figure, out of every other camera's reach.
constexpr glm::vec3 STAGE_POSITION{0.0f, -1000.0f, 0.0f};

}  // namespace

platform::Camera& UnitPortraits::StageCamera() {
    if (camera_ == nullptr) {
        // Kept inactive: it is only used for the single shot of each look, never for the
        // window.
        platform::SceneObject& object = sceneObject().CreateChild("PortraitCamera");
        object.SetActive(false);
        // The looks face +z: the camera stands in front, a little above, looking back.
        object.transform().SetPosition(STAGE_POSITION + glm::vec3(0.0f, 1.4f, 4.2f));
        object.transform().SetEulerAngles({12.0f, 180.0f, 0.0f});
        platform::Camera& camera = object.AddComponent<platform::Camera>();
        camera.fieldOfView = 19.0f;
        camera.nearPlane = 0.5f;
        camera.farPlane = 20.0f;
        camera_ = &camera;
    }
    return *camera_;
}

platform::TargetHandle UnitPortraits::Get(MonsterType type, int level) {
    auto& graphics = engine().System<platform::GraphicsSystem>();
    platform::IRenderer* renderer = graphics.Renderer();
    if (renderer == nullptr || level < 0 || level >= looks::LOOK_LEVELS) {
        return {};
    }
    auto key = std::make_pair(type, level);
    if (auto it = made_.find(key); it != made_.end()) {
        return it->second;
    }
    platform::TemplateRef look = LookLibrary::Get(
        engine(), looks::LookName(
                      type == MonsterType::Melee ? looks::LOOK_MELEE : looks::LOOK_RANGED, level));
    platform::SceneObject& figure =
        engine().Instantiate(*look, STAGE_POSITION, glm::quat(1, 0, 0, 0), &sceneObject());
    platform::Bitmap picture =
        graphics.RenderToImage(StageCamera(), PICTURE_SIZE, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    // Only the picture is kept; the figure leaves before anything else could draw it.
    figure.SetActive(false);
    figure.Destroy();
    platform::TargetHandle texture = renderer->CreateTexture(picture);
    if (!texture) {
        platform::Log::Warning("No portrait for " + look->name);
    }
    owner_ = renderer;
    made_.emplace(key, texture);
    return texture;
}

void UnitPortraits::OnDestroyed() {
    auto* graphics = engine().FindSystem<platform::GraphicsSystem>();
    // Textures belong to the renderer that made them; a renderer already gone took them along.
    if (graphics != nullptr && graphics->Renderer() == owner_ && owner_ != nullptr) {
        for (auto& [key, texture] : made_) {
            if (texture) {
                owner_->DestroyTarget(texture);
            }
        }
    }
    made_.clear();
}

}  // namespace content::ui
