#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderHandles.h"

namespace platform::ui {

// A picture of a texture: the part `uv` (u0, v0, u1, v1, top-left origin) of it. `size` is
// its natural size in canvas units.
struct UISprite {
    TargetHandle texture;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 size{0.0f};
};

}  // namespace platform::ui
