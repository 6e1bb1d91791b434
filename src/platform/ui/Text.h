#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

// A label: one or more lines laid out in its rectangle, aligned horizontally and centred
// vertically.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // line height, canvas units
    TextAlign alignment = TextAlign::Center;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // fraction of the size; 0 for none
    // A drop shadow drawn first; none while its alpha is 0.
    glm::vec2 shadowOffset{0.0f, -6.0f};
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Drawn smaller when the widest line would overflow the rectangle's width (amounts
    // that grow, long names), never larger than `fontSize`.
    bool shrinkToFit = false;
    // A pill behind the text (toasts), as tall as the rectangle and as wide as the drawn text
    // plus `backPadding` each side; it fades with the text. None while its alpha is 0.
    glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.0f};
    float backPadding = 0.0f;

    // The line height it is drawn at inside a rectangle `width` canvas units wide.
    float ShownSize(const UISystem& ui, float width) const;
    // Width of the widest line as drawn there with its outline, in canvas units (0 without
    // the font's metrics).
    float ShownWidth(const UISystem& ui, float width) const;

    void SetText(std::string value) { text = std::move(value); }

    void Draw(RenderList& list, const ScreenPlacement& placement,
              const UISystem& ui) const override;

private:
    float ShownWidthAt(const UISystem& ui, float size) const;
};

}  // namespace platform::ui
