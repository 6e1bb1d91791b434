#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 At(float distance) const { return origin + direction * distance; }
    // Distance along the ray to the plane dot(normal, p) == offset; none when the ray runs
    // parallel to it or the plane lies behind the origin.
    std::optional<float> IntersectPlane(const glm::vec3& normal, float offset) const;
    // Point where the ray meets the ground plane y == 0.
    std::optional<glm::vec3> HitGround() const;
};

}  // namespace platform
