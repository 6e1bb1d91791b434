/*
 * Computes the world-aligned bounds of each shape; the variant overload forwards to the one for
 * the type it holds.
 */
#include "platform/physics/Shape.h"

#include <cmath>

namespace platform {

Bounds BoundsOf(const Sphere& s) {
    glm::vec3 r(s.radius);
    return {s.center - r, s.center + r};
}

Bounds BoundsOf(const Capsule& c) {
    glm::vec3 r(c.radius);
    return {glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r};
}

Bounds BoundsOf(const OrientedBox& b) {
    // Absolute values add up each axis's reach: half extents of 1 turned 45 degrees reach 0.707 +
    // 0.707 = 1.414.
    glm::vec3 extent = glm::abs(b.axes[0]) * b.half.x + glm::abs(b.axes[1]) * b.half.y +
                       glm::abs(b.axes[2]) * b.half.z;
    return {b.center - extent, b.center + extent};
}

Bounds BoundsOf(const Shape& shape) {
    return std::visit([](const auto& s) { return BoundsOf(s); }, shape);
}

}  // namespace platform
