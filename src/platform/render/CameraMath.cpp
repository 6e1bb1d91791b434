/*
 * Converts between world space and screen pixels for a camera that looks along its local +z, with
 * x to the right and y up. View undoes the camera's pose and Projection applies the perspective;
 * the two point conversions share the same field of view and aspect, so they undo each other.
 * Nothing is stored between calls.
 */
#include "platform/render/CameraMath.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

namespace platform {

glm::vec3 CameraMath::Forward(const CameraState& camera) {
    return camera.rotation * glm::vec3(0, 0, 1);
}

glm::vec3 CameraMath::Right(const CameraState& camera) {
    return camera.rotation * glm::vec3(1, 0, 0);
}

glm::vec3 CameraMath::Up(const CameraState& camera) {
    return camera.rotation * glm::vec3(0, 1, 0);
}

float CameraMath::Aspect(const CameraState& camera, const glm::vec2& viewport) {
    // A positive aspect on the camera overrides the viewport's; a viewport without height falls
    // back to 1 instead of dividing by zero.
    if (camera.aspect > 0.0f) {
        return camera.aspect;
    }
    return viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
}

glm::mat4 CameraMath::View(const CameraState& camera) {
    // Inverse of the camera's rigid transform: transpose of the rotation, then the offset.
    const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(camera.rotation));
    glm::mat4 view(inverseRotation);
    // A point p must map to the inverse rotation of p - position, hence the rotated and negated
    // offset. The transpose is the inverse only while the rotation is a unit quaternion.
    view[3] = glm::vec4(-(inverseRotation * camera.position), 1.0f);
    return view;
}

glm::mat4 CameraMath::Projection(const CameraState& camera, const glm::vec2& viewport) {
    // The field of view is vertical and in degrees; depth between the planes maps to -1..1.
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), Aspect(camera, viewport),
                                 camera.nearPlane, camera.farPlane);
}

glm::mat4 CameraMath::ViewProjection(const CameraState& camera, const glm::vec2& viewport) {
    return Projection(camera, viewport) * View(camera);
}

Ray CameraMath::ScreenPointToRay(const CameraState& camera, const glm::vec2& point,
                                 const glm::vec2& viewport) {
    // Keeps the divisions below off zero for an empty viewport.
    const glm::vec2 size = glm::max(viewport, glm::vec2(1.0f));
    // Maps pixels to -1..1 with y flipped: at 800 by 600, the point (400, 0) becomes (0, 1), the
    // top centre.
    const glm::vec2 ndc(point.x / size.x * 2.0f - 1.0f, 1.0f - point.y / size.y * 2.0f);
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const glm::vec3 local(ndc.x * tanHalf * Aspect(camera, viewport), ndc.y * tanHalf, 1.0f);
    const glm::vec3 direction = camera.rotation * local;
    // local.z == 1, so scaling by the near distance lands on the near plane.
    return Ray{camera.position + direction * camera.nearPlane, glm::normalize(direction)};
}

std::optional<glm::vec3> CameraMath::WorldToScreen(const CameraState& camera,
                                                   const glm::vec3& world,
                                                   const glm::vec2& viewport) {
    const glm::vec4 viewPoint = View(camera) * glm::vec4(world, 1.0f);
    // Also keeps the division below valid, as clip.w equals this z. Points between the camera and
    // the near plane still get a result.
    if (viewPoint.z <= 0.0f) {
        return std::nullopt;
    }
    const glm::vec4 clip = Projection(camera, viewport) * viewPoint;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Reverses the mapping in ScreenPointToRay: at 800 by 600, (0, 1) goes back to (400, 0).
    return glm::vec3((ndc.x + 1.0f) * 0.5f * viewport.x, (1.0f - ndc.y) * 0.5f * viewport.y,
                     viewPoint.z);
}

}  // namespace platform
