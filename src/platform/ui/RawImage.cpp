/*
 * Draws a render target as a single tinted quad at the element's placement, and adds nothing
 * without a texture or when fully transparent.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/RenderList.h"

namespace platform::ui {

void RawImage::Draw(RenderList& list, const ScreenPlacement& p, const UISystem& /*ui*/) const {
    if (!texture || color.a <= 0.0f) {
        return;
    }
    ScreenItem& item = list.AddScreenQuad(p.rect, color);
    item.texture = texture;
    item.uv = uvRect;
    item.rotation = p.rotation;
    item.pivot = p.pivot;
}

}  // namespace platform::ui
