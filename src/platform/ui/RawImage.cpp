#include "platform/ui/RawImage.h"

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/RenderList.h"

namespace platform::ui {

void RawImage::ShowCamera(Camera& camera) {
    camera_ = Ref<Camera>(&camera);
    followsCamera_ = true;
    FollowCamera();
}

TargetHandle RawImage::CameraPicture() const {
    return camera_ && camera_->IsActiveAndEnabled() ? camera_->TargetTexture() : TargetHandle{};
}

void RawImage::FollowCamera() {
    if (!followsCamera_) {
        return;
    }
    // Only looks: an image drawn nowhere (transparent) must not keep the picture alive.
    GraphicsSystem* graphics = engine().FindSystem<GraphicsSystem>();
    texture = camera_ && camera_->IsActiveAndEnabled() && graphics != nullptr
                  ? graphics->HeldTargetOf(*camera_)
                  : TargetHandle{};
}

void RawImage::Draw(RenderList& list, const ScreenPlacement& p, const UISystem& /*ui*/) const {
    // A camera's picture is looked up now: one kept from an earlier frame may be gone.
    if (color.a <= 0.0f) {
        return;
    }
    const TargetHandle shown = followsCamera_ ? CameraPicture() : texture;
    if (!shown) {
        return;
    }
    ScreenItem& item = list.AddScreenQuad(p.rect, color);
    item.texture = shown;
    item.uv = uvRect;
    item.rotation = p.rotation;
    item.pivot = p.pivot;
}

}  // namespace platform::ui
