/*
 * Adds one mesh draw to each list, choosing full or coarser geometry by its size on screen, then
 * copying the component's look and the nearest enabled outline onto it.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Outline.h"
#include "platform/render/RenderList.h"

namespace platform {

const MeshRef& MeshRenderer::MeshFor(float pixelsPerUnit) const {
    const MeshRef* chosen = &mesh;
    // The walk stops at the first step that is too coarse, so limits must fall along the list.
    // With limits of 66 and 12, a value of 100 keeps the full mesh, 30 takes the first step and 5
    // the second.
    for (const MeshStep& step : coarser) {
        if (pixelsPerUnit > step.maxPixelsPerUnit) {
            break;
        }
        chosen = &step.mesh;
    }
    return *chosen;
}

void MeshRenderer::Draw(RenderList& list, GraphicsSystem& graphics) {
    if (!mesh) {
        return;
    }
    const glm::mat4 world = transform().LocalToWorld();
    const MeshRef& shown = coarser.empty() ? mesh : MeshFor(graphics.PixelsPerUnit(world));
    MeshHandle handle = graphics.Upload(shown);
    if (!handle) {
        return;
    }
    MeshDraw& d = list.AddMesh(handle, world, colour);
    d.glow = glow;
    d.shadow = castShadow;
    d.isStatic = isStatic;
    for (SceneObject* o = &sceneObject(); o != nullptr; o = o->Parent()) {
        // A disabled Outline does not end the search; a parent's enabled one can still apply.
        if (auto* outline = o->GetComponent<Outline>(); outline != nullptr && outline->Enabled()) {
            d.outline = true;
            d.outlineColour = outline->colour;
            d.outlineWidth = outline->width;
            break;
        }
    }
}

}  // namespace platform
