#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/graphics/Drawable.h"

namespace platform {

// A bar in the world facing the camera (health bars): background and a fill from the left.
class WorldImage : public Drawable {
public:
    glm::vec2 size{0.9f, 0.14f};
    float fillAmount = 1.0f;
    glm::vec4 colour{0.35f, 0.9f, 0.3f, 1.0f};  // the fill
    glm::vec4 background{0.08f, 0.08f, 0.1f, 0.85f};
    float padding = 0.02f;
    float cornerRadius = 0.04f;

    void Draw(RenderList& list, GraphicsSystem& graphics) override;
};

}  // namespace platform
