#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/graphics/Drawable.h"

namespace platform {

// A text label in the world (unit levels, floating numbers).
class Text3D : public Drawable {
public:
    std::string text;
    float size = 0.4f;  // line height in world units
    glm::vec4 colour{1.0f};
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.12f;
    bool billboard = true;

    void Draw(RenderList& list, GraphicsSystem& graphics) override;
};

}  // namespace platform
