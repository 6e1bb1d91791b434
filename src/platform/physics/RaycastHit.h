/*
 * Carries a ray query's result: collider struck, point and distance.
 */
#pragma once

#include <glm/glm.hpp>

namespace platform {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

}  // namespace platform
