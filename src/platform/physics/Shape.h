#pragma once

#include <array>
#include <glm/glm.hpp>
#include <variant>

#include "platform/physics/Bounds.h"

namespace platform {

// World-space volumes the colliders resolve to at each step; the overlap and ray tests
// work on these alone, so they can be tested without any scene.

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// Every point within `radius` of the segment a-b.
struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

// `axes` are unit length and orthogonal; `half` are the half extents along them.
struct OrientedBox {
    glm::vec3 center{0.0f};
    std::array<glm::vec3, 3> axes{glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}, glm::vec3{0, 0, 1}};
    glm::vec3 half{0.0f};
};

using Shape = std::variant<Sphere, Capsule, OrientedBox>;

Bounds BoundsOf(const Sphere& s);
Bounds BoundsOf(const Capsule& c);
Bounds BoundsOf(const OrientedBox& b);
Bounds BoundsOf(const Shape& shape);

}  // namespace platform
