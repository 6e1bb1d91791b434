/*
 * Solves where a ray crosses a plane, and HitGround applies that to y == 0.
 */
#include "platform/render/Ray.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

std::optional<float> Ray::IntersectPlane(const glm::vec3& normal, float offset) const {
    const float denominator = glm::dot(normal, direction);
    if (std::abs(denominator) < 1e-6f) {
        return std::nullopt;
    }
    // From height 5 straight down to the ground this is (0 - 5) / -1 = 5. The near-zero divisor is
    // excluded above.
    const float distance = (offset - glm::dot(normal, origin)) / denominator;
    if (distance < 0.0f) {
        return std::nullopt;
    }
    return distance;
}

std::optional<glm::vec3> Ray::HitGround() const {
    const std::optional<float> distance = IntersectPlane({0.0f, 1.0f, 0.0f}, 0.0f);
    if (!distance) {
        return std::nullopt;
    }
    return At(*distance);
}

}  // namespace platform
