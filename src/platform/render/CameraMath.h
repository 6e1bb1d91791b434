#pragma once

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/CameraState.h"
#include "platform/render/Ray.h"

namespace platform {

// Camera matrices and screen mapping, free of GL. Screen points are in pixels with the
// origin at the TOP-LEFT corner and y growing downwards, as SDL reports the mouse.
class CameraMath {
public:
    static glm::vec3 Forward(const CameraState& camera);
    static glm::vec3 Right(const CameraState& camera);
    static glm::vec3 Up(const CameraState& camera);

    static float Aspect(const CameraState& camera, const glm::vec2& viewport);
    static glm::mat4 View(const CameraState& camera);
    // Left-handed projection into GL clip space: +x of the view lands right on screen.
    static glm::mat4 Projection(const CameraState& camera, const glm::vec2& viewport);
    static glm::mat4 ViewProjection(const CameraState& camera, const glm::vec2& viewport);

    // Ray from the near plane through the screen point.
    static Ray ScreenPointToRay(const CameraState& camera, const glm::vec2& point,
                                const glm::vec2& viewport);
    // Screen point (pixels, top-left origin) in x and y, distance in front of the camera in z;
    // none for points behind the camera.
    static std::optional<glm::vec3> WorldToScreen(const CameraState& camera, const glm::vec3& world,
                                                  const glm::vec2& viewport);
};

}  // namespace platform
