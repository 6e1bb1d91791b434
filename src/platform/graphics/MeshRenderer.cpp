/*
 * Turns one mesh component into at most one draw per call: it picks a detail level from the pixels
 * a mesh unit covers, uploads it, queues it with colour, glow and shadow, then takes the outline
 * from the nearest enabled ancestor or itself.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Outline.h"
#include "platform/render/RenderList.h"

namespace platform {

// The result refers to this component's own `mesh` or `coarser`, so it holds only until those
// change.
const MeshRef& MeshRenderer::MeshFor(float pixelsPerUnit, bool wholeTriangles) const {
    const MeshRef* chosen = &mesh;
    float chosenMin = minPixelsPerUnit;
    size_t i = 0;
    for (; i < coarser.size() && pixelsPerUnit <= coarser[i].maxPixelsPerUnit; ++i) {
        chosen = &coarser[i].mesh;
        chosenMin = coarser[i].minPixelsPerUnit;
    }
    // Triangles too small to show: coarser still, down to the coarsest step.
    const bool bySize = wholeTriangles && minPixelsPerUnit > 0.0f;
    // Goes on from the step the first loop stopped at. With maxima 40 and 15, 20 pixels per unit
    // takes step one; if that step's minimum is 30, 20 < 30 moves on to step two.
    for (; bySize && i < coarser.size() && pixelsPerUnit < chosenMin; ++i) {
        chosen = &coarser[i].mesh;
        chosenMin = coarser[i].minPixelsPerUnit;
    }
    return *chosen;
}

void MeshRenderer::Draw(RenderList& list, GraphicsSystem& graphics) {
    if (!mesh) {
        return;
    }
    const glm::mat4 world = transform().LocalToWorld();
    const MeshRef& shown =
        coarser.empty() ? mesh : MeshFor(graphics.PixelsPerUnit(world), graphics.WholeTriangles());
    MeshHandle handle = graphics.Upload(shown);
    if (!handle) {
        return;
    }
    MeshDraw& d = list.AddMesh(handle, world, colour);
    d.glow = glow;
    d.shadow = castShadow;
    for (SceneObject* o = &sceneObject(); o != nullptr; o = o->Parent()) {
        if (auto* outline = o->GetComponent<Outline>(); outline != nullptr && outline->Enabled()) {
            d.outline = true;
            d.outlineColour = outline->colour;
            d.outlineWidth = outline->width;
            break;
        }
    }
    graphics.CountTriangles(shown->TriangleCount() * (d.outline ? 2 : 1));
}

}  // namespace platform
