/*
 * Builds a world capsule whose segment stops one radius short of each end.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace platform {

Shape CapsuleCollider::MakeShape(const Frame& frame) const {
    int along = static_cast<int>(axis);
    float across = std::max(frame.scale[(along + 1) % 3], frame.scale[(along + 2) % 3]);
    float r = radius * across;
    // Height 2, radius 0.5 and unit scale give 1 - 0.5 = 0.5 either side of the centre; the clamp
    // turns a too short capsule into a ball.
    float halfSegment = std::max(height * frame.scale[along] * 0.5f - r, 0.0f);
    glm::vec3 offset = frame.axes[along] * halfSegment;
    return Capsule{frame.origin - offset, frame.origin + offset, r};
}

}  // namespace platform
