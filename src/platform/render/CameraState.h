#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

// Where a camera stands and how it projects. The world is left-handed: with no rotation the
// camera looks along +z with +y up and +x to the right of the screen.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    // Width / height; 0 or less takes the aspect of the target being drawn.
    float aspect = 0.0f;
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
};

}  // namespace platform
