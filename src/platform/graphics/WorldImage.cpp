/*
 * Queues a bar on the render list, sized by the object's x and y scale, with the fill clamped to
 * 0..1, so a fillAmount of 1.3 draws as full.
 */
#include "platform/graphics/WorldImage.h"

#include <algorithm>

#include "platform/render/RenderList.h"

namespace platform {

void WorldImage::Draw(RenderList& list, GraphicsSystem&) {
    glm::vec3 scale = transform().LossyScale();
    WorldImageDraw& d =
        list.AddWorldImage(transform().Position(), size * glm::vec2(scale.x, scale.y),
                           std::clamp(fillAmount, 0.0f, 1.0f));
    d.fillColour = colour;
    d.background = background;
    d.padding = padding;
    d.cornerRadius = cornerRadius;
}

}  // namespace platform
