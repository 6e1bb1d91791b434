#include "content/ui/UnitPortraits.h"

#include <algorithm>
#include <string>

#include "content/battle/LookLibrary.h"
#include "content/ui/PortraitImage.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/IRenderer.h"
#include "platform/ui/RawImage.h"

namespace content::ui {
namespace {

// Far below the battlefield and the popups' 3D figure, out of every other camera's reach.
constexpr glm::vec3 STAGE_POSITION{0.0f, -1000.0f, 0.0f};

}  // namespace

int UnitPortraits::SideFor(float pixels) {
    // Whole halvings of the photograph's side: each is one of its mipmap levels.
    int side = PICTURE_SIZE.x;
    for (int half = side / 2; half >= SMALLEST_SIDE && static_cast<float>(half) >= pixels;
         half = side / 2) {
        side = half;
    }
    return side;
}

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

UnitPortraits::Picture UnitPortraits::Photograph(MonsterType type, int level, int side) {
    auto& graphics = engine().System<platform::GraphicsSystem>();
    platform::IRenderer& renderer = *graphics.Renderer();
    platform::TemplateRef look = LookLibrary::Get(
        engine(), looks::LookName(
                      type == MonsterType::Melee ? looks::LOOK_MELEE : looks::LOOK_RANGED, level));
    platform::SceneObject& figure =
        engine().Instantiate(*look, STAGE_POSITION, glm::quat(1, 0, 0, 0), &sceneObject());
    // Always photographed at full size: a smaller picture is the full one's mipmap level, the
    // same texels the full one showed at that size on screen.
    platform::Bitmap picture =
        graphics.RenderToImage(StageCamera(), PICTURE_SIZE, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    // Only the picture is kept; the figure leaves before anything else could draw it.
    figure.SetActive(false);
    figure.Destroy();
    ++photos_;
    int halvings = 0;
    while ((PICTURE_SIZE.x >> halvings) > side) {
        ++halvings;
    }
    platform::TargetHandle texture = renderer.CreateTextureLevel(picture, halvings);
    if (!texture) {
        platform::Log::Warning("No portrait for " + look->name);
    }
    owner_ = &renderer;
    return Picture{texture, side, engine().time().unscaledTime()};
}

platform::TargetHandle UnitPortraits::Get(MonsterType type, int level) {
    if (auto it = made_.find(std::make_pair(type, level)); it != made_.end()) {
        it->second.lastShown = engine().time().unscaledTime();
        return it->second.texture;
    }
    return Get(type, level, static_cast<float>(PICTURE_SIZE.x));
}

platform::TargetHandle UnitPortraits::Get(MonsterType type, int level, float pixels) {
    platform::IRenderer* renderer = engine().System<platform::GraphicsSystem>().Renderer();
    if (renderer == nullptr || level < 0 || level >= looks::LOOK_LEVELS) {
        return {};
    }
    const int side = SideFor(pixels);
    auto key = std::make_pair(type, level);
    auto it = made_.find(key);
    if (it != made_.end() && it->second.side >= side) {
        it->second.lastShown = engine().time().unscaledTime();
        return it->second.texture;
    }
    Picture picture = Photograph(type, level, side);
    if (it != made_.end()) {
        // Images still showing the smaller one let it go on their next frame.
        if (it->second.texture) {
            replaced_.push_back(it->second.texture);
        }
        it->second = picture;
    } else {
        made_.emplace(key, picture);
    }
    return picture.texture;
}

void UnitPortraits::Show(platform::ui::RawImage& image, MonsterType type, int level) {
    platform::SceneObject& object = image.sceneObject();
    PortraitImage* shower = object.GetComponent<PortraitImage>();
    if (shower == nullptr) {
        shower = &object.AddComponent<PortraitImage>();
        shower->portraits = platform::Ref<UnitPortraits>(this);
        shower->image = platform::Ref<platform::ui::RawImage>(&image);
        images_.emplace_back(shower);
    }
    shower->Show(type, level);
}

void UnitPortraits::Release(platform::TargetHandle texture) {
    auto* graphics = engine().FindSystem<platform::GraphicsSystem>();
    if (texture && graphics != nullptr && graphics->Renderer() == owner_ && owner_ != nullptr) {
        owner_->DestroyTarget(texture);
    }
}

void UnitPortraits::OnLateUpdate() {
    if (made_.empty() && replaced_.empty()) {
        return;
    }
    // What a shown image holds stays; only the portrait images ever hold these pictures, and a
    // hidden one holds none.
    std::vector<platform::TargetHandle> held;
    std::erase_if(images_, [](const platform::Ref<PortraitImage>& i) { return !i; });
    for (const platform::Ref<PortraitImage>& shower : images_) {
        if (shower->image && shower->image->texture &&
            shower->image->sceneObject().ActiveInHierarchy()) {
            held.push_back(shower->image->texture);
        }
    }
    auto isHeld = [&held](platform::TargetHandle t) {
        return std::find(held.begin(), held.end(), t) != held.end();
    };
    std::erase_if(replaced_, [&](platform::TargetHandle t) {
        if (isHeld(t)) {
            return false;
        }
        Release(t);
        return true;
    });
    const double now = engine().time().unscaledTime();
    for (auto it = made_.begin(); it != made_.end();) {
        Picture& picture = it->second;
        if (isHeld(picture.texture)) {
            picture.lastShown = now;
        }
        if (now - picture.lastShown < RELEASE_SECONDS) {
            ++it;
            continue;
        }
        Release(picture.texture);
        it = made_.erase(it);
    }
}

void UnitPortraits::OnDestroyed() {
    // Textures belong to the renderer that made them; a renderer already gone took them along.
    for (auto& [key, picture] : made_) {
        Release(picture.texture);
    }
    for (platform::TargetHandle texture : replaced_) {
        Release(texture);
    }
    made_.clear();
    replaced_.clear();
}

}  // namespace content::ui
