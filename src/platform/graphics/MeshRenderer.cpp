#include "platform/graphics/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Outline.h"
#include "platform/render/RenderList.h"

namespace platform {

void MeshRenderer::Draw(RenderList& list, GraphicsSystem& graphics) {
    if (!mesh) {
        return;
    }
    MeshHandle handle = graphics.Upload(mesh);
    if (!handle) {
        return;
    }
    MeshDraw& d = list.AddMesh(handle, transform().LocalToWorld(), colour);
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
}

}  // namespace platform
