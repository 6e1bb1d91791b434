#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace platform {
class RenderList;
}

namespace platform::ui {

class UISystem;

// Where an element stands on screen this frame: an unrotated rectangle in canvas units from
// the top-left (y down), turned by `rotation` radians counter-clockwise about `pivot` (a
// fraction of the rectangle from its top-left), and the element's scale.
struct ScreenPlacement {
    glm::vec4 rect{0.0f};
    float rotation = 0.0f;
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 scale{1.0f};
};

// Something a UI element shows: an image, a label. Its object carries a RectTransform.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    // Takes pointer hits: a press on it goes to the UI and never to the battlefield.
    bool raycastTarget = true;

    glm::vec4 Color() const { return color; }
    void SetColor(glm::vec4 c) { color = c; }
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    virtual void Draw(RenderList& list, const ScreenPlacement& placement,
                      const UISystem& ui) const = 0;
};

}  // namespace platform::ui
