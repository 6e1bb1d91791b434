/*
 * Queues a world-space label on the render list when drawn, with its line height multiplied by the
 * object's vertical scale; empty text queues nothing.
 */
#include "platform/graphics/Text3D.h"

#include "platform/render/RenderList.h"

namespace platform {

void Text3D::Draw(RenderList& list, GraphicsSystem&) {
    if (text.empty()) {
        return;
    }
    TextDraw& d =
        list.AddText(text, transform().Position(), size * transform().LossyScale().y, colour);
    d.outlineColour = outlineColour;
    d.outlineWidth = outlineWidth;
    d.billboard = billboard;
    d.rotation = transform().Rotation();
}

}  // namespace platform
