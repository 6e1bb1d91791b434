#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/CameraState.h"
#include "platform/render/Ray.h"

namespace platform {

// A perspective camera looking along its object's forward. The one tagged "MainCamera" draws
// the window; others are used for off-screen pictures.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    glm::vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
    // Close-ups (the animation test, portraits) keep every mesh at full detail, however
    // small it is on screen.
    bool fullDetail = false;

    CameraState State() const;
    // Screen points are window pixels from the top-left corner.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    std::optional<glm::vec3> WorldToScreenPoint(glm::vec3 world) const;

    // The camera of the object tagged "MainCamera", else the first active camera.
    static Camera* Main(const Engine& engine);
};

}  // namespace platform
