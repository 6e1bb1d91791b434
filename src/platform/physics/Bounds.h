/*
 * Describes a box by two corners; the tests assume min does not exceed max on any axis.
 */
#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned box in world space, edges included.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    // Boxes overlap only if they do on all three axes; x ranges 0..1 and 1..2 count, sharing 1.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(glm::vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};

}  // namespace platform
