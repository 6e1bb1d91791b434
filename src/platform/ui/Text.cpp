/*
 * Draws a label as up to three items added in order: pill, shadow, then the text itself. The line
 * height is first settled in canvas units by `ShownSize` and only then multiplied by the element's
 * scale. `Draw` and the public size queries share the same measuring, so the reported width agrees
 * with the pill's.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/render/RenderList.h"
#include "platform/render/TextMetrics.h"
#include "platform/ui/UISystem.h"

namespace platform::ui {

float Text::ShownSize(const UISystem& ui, float width) const {
    // Labels that never shrink skip the measuring: Draw asks every frame.
    if (!shrinkToFit) {
        return fontSize;
    }
    // A pill behind the text keeps its padding inside the rectangle too.
    float room = backColor.a > 0.0f ? width - 2.0f * backPadding : width;
    float natural = ShownWidthAt(ui, fontSize);
    // A natural width of 0 means no metrics or no text; returning here also keeps the division
    // below from dividing by zero.
    if (natural <= room || natural <= 0.0f) {
        return fontSize;
    }
    // One proportional step without measuring again: size 48, natural width 400 and room 300 give
    // 36. Padding wider than the rectangle gives 0, which `Draw` then skips.
    return fontSize * std::max(0.0f, room) / natural;
}

float Text::ShownWidth(const UISystem& ui, float width) const {
    return ShownWidthAt(ui, ShownSize(ui, width));
}

float Text::ShownWidthAt(const UISystem& ui, float size) const {
    const TextMetrics* metrics = ui.Metrics();
    if (metrics == nullptr || text.empty()) {
        return 0.0f;
    }
    // The outline reaches past the glyphs on both sides.
    return metrics->MeasureText(text, size) + 2.0f * outlineWidth * size;
}

void Text::Draw(RenderList& list, const ScreenPlacement& p, const UISystem& ui) const {
    if (text.empty() || color.a <= 0.0f) {
        return;
    }
    // The placement's rectangle is already scaled, so the scale is divided out before fitting: 540
    // at scale 0.5 is fitted as 1080.
    float width = p.scale.x > 0.0f ? p.rect.z / p.scale.x : 0.0f;
    float shown = ShownSize(ui, width);
    float size = shown * p.scale.y;
    if (size < 1.0f) {
        return;
    }
    if (backColor.a > 0.0f) {
        // Capped at the rectangle, so text that overflows without `shrinkToFit` also runs past its
        // pill.
        float w = std::min(p.rect.z, (ShownWidthAt(ui, shown) + 2.0f * backPadding) * p.scale.x);
        float left = p.rect.x;
        if (alignment == TextAlign::Center) {
            left += (p.rect.z - w) * 0.5f;
        } else if (alignment == TextAlign::Right) {
            left += p.rect.z - w;
        }
        glm::vec4 back = backColor;
        back.a *= color.a;
        ScreenItem& pill = list.AddScreenQuad({left, p.rect.y, w, p.rect.w}, back);
        pill.cornerRadius = p.rect.w * 0.5f;
        pill.rotation = p.rotation;
        pill.pivot = p.pivot;
    }
    auto emit = [&](glm::vec4 rect, glm::vec4 colour, float outline) {
        ScreenItem& item = list.AddScreenText(text, rect, size, colour);
        item.align = alignment;
        // The outline fades with the text: its own alpha is multiplied by that of the colour
        // passed in.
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
        shade.a *= color.a;
        // Does not go through `emit`, which would give the outline `outlineColor`; here glyphs and
        // outline share the shade and form one silhouette.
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
