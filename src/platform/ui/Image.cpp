/*
 * Turns an image into one screen quad, either textured from the sprite lookup or plain with
 * rounded corners. Fully transparent or empty-filled images add nothing to the list.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/RenderList.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {

void Image::Draw(RenderList& list, const ScreenPlacement& p, const UISystem& ui) const {
    if (color.a <= 0.0f || fillAmount <= 0.0f) {
        return;
    }
    glm::vec4 rect = p.rect;
    std::optional<UISprite> picture;
    if (!sprite.empty()) {
        picture = ui.FindSprite(sprite);
        if (!picture) {
            // Said once by the system; a missing picture leaves a hole, not a white box.
            return;
        }
    }
    if (picture && preserveAspect && picture->size.x > 0.0f && picture->size.y > 0.0f) {
        float aspect = picture->size.x / picture->size.y;
        // The largest width that fits both ways wins. A 200 by 100 picture in a 100 by 100
        // rectangle has aspect 2, so it becomes 100 by 50 and moves down 25 to stay centred.
        float w = std::min(rect.z, rect.w * aspect);
        float h = w / aspect;
        rect = {rect.x + (rect.z - w) * 0.5f, rect.y + (rect.w - h) * 0.5f, w, h};
    }
    ScreenItem& item = list.AddScreenQuad(rect, color);
    item.fill = std::clamp(fillAmount, 0.0f, 1.0f);
    item.rotation = p.rotation;
    item.pivot = p.pivot;
    if (picture) {
        item.texture = picture->texture;
        item.uv = picture->uv;
    } else {
        item.cornerRadius = cornerRadius * std::min(p.scale.x, p.scale.y);
    }
}

}  // namespace platform::ui
