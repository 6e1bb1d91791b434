#pragma once

#include <glm/vec4.hpp>

#include "platform/graphics/Drawable.h"
#include "platform/graphics/MeshCache.h"

namespace platform {

// Draws a generated mesh at its object, flat coloured and toon lit. The nearest enabled
// Outline on it or above it outlines it.
class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, glm::vec4 colour) : mesh(std::move(mesh)), colour(colour) {}

    MeshRef mesh;
    glm::vec4 colour{1.0f};
    float glow = 0.0f;
    bool castShadow = false;

    void Draw(RenderList& list, GraphicsSystem& graphics) override;
};

}  // namespace platform
