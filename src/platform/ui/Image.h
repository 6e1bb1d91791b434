#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform::ui {

// A picture from the sprite atlas tinted by the colour, or a plain rounded rectangle of the
// colour when it names no picture.
class Image : public Graphic {
public:
    std::string sprite;
    // Horizontal fill from the left, 0..1 (bars).
    float fillAmount = 1.0f;
    // Rounded corners of a plain rectangle, canvas units.
    float cornerRadius = 0.0f;
    // Keeps the picture's proportions inside the rectangle.
    bool preserveAspect = false;

    void Draw(RenderList& list, const ScreenPlacement& placement,
              const UISystem& ui) const override;
};

}  // namespace platform::ui
