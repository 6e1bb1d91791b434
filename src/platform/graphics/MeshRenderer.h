#pragma once

#include <glm/vec4.hpp>

#include "platform/graphics/Drawable.h"
#include "platform/graphics/MeshCache.h"
#include "platform/graphics/MeshStep.h"

namespace platform {

// Draws a generated mesh at its object, flat coloured and toon lit. The nearest enabled
// Outline on it or above it outlines it.
class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, glm::vec4 colour) : mesh(std::move(mesh)), colour(colour) {}

    // Full detail: close-ups, and wherever the mesh is large on screen.
    MeshRef mesh;
    // Coarser stand-ins, finest first; the coarsest one good enough for the size the mesh
    // covers on screen is drawn.
    MeshSteps coarser;
    // As MeshStep::minPixelsPerUnit, for `mesh`. 0 (the default) picks the step by its
    // silhouette alone, however small its triangles.
    float minPixelsPerUnit = 0.0f;
    glm::vec4 colour{1.0f};
    float glow = 0.0f;
    bool castShadow = false;
    // The mesh drawn for one unit of it covering this many pixels on screen; with
    // `wholeTriangles`, also coarser until its triangles are big enough to show.
    const MeshRef& MeshFor(float pixelsPerUnit, bool wholeTriangles = false) const;

    void Draw(RenderList& list, GraphicsSystem& graphics) override;
};

}  // namespace platform
