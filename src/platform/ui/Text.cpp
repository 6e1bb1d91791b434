/*
 * Queues a label as one or two screen texts, the optional shadow before the label so that it lies
 * underneath. Font size follows the vertical scale alone, and labels under one canvas unit high
 * are skipped.
 */
#include "platform/ui/Text.h"

#include "platform/render/RenderList.h"

namespace platform::ui {

void Text::Draw(RenderList& list, const ScreenPlacement& p, const UISystem& /*ui*/) const {
    if (text.empty() || color.a <= 0.0f) {
        return;
    }
    float size = fontSize * p.scale.y;
    if (size < 1.0f) {
        return;
    }
    auto emit = [&](glm::vec4 rect, glm::vec4 colour, float outline) {
        ScreenItem& item = list.AddScreenText(text, rect, size, colour);
        item.align = alignment;
        item.outlineColour =
            glm::vec4(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * colour.a);
        item.outlineWidth = outline;
        item.rotation = p.rotation;
        item.pivot = p.pivot;
    };
    if (shadowColor.a > 0.0f) {
        glm::vec4 shadowRect = p.rect;
        // Canvas y is up; the screen's is down.
        shadowRect.x += shadowOffset.x * p.scale.x;
        shadowRect.y -= shadowOffset.y * p.scale.y;
        glm::vec4 shade = shadowColor;
        // The shadow fades with the label. Its outline uses the same shade, so the shadow covers
        // the outlined shape and not just the glyphs.
        shade.a *= color.a;
        ScreenItem& item = list.AddScreenText(text, shadowRect, size, shade);
        item.align = alignment;
        item.outlineColour = shade;
        item.outlineWidth = outlineWidth;
        item.rotation = p.rotation;
        item.pivot = p.pivot;
    }
    emit(p.rect, color, outlineWidth);
}

}  // namespace platform::ui
