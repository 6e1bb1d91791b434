#include "platform/graphics/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/CameraMath.h"

namespace platform {

CameraState Camera::State() const {
    CameraState s;
    s.position = transform().Position();
    s.rotation = transform().Rotation();
    s.fieldOfView = fieldOfView;
    s.nearPlane = nearPlane;
    s.farPlane = farPlane;
    return s;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    return CameraMath::ScreenPointToRay(State(), screenPoint, glm::vec2(engine().ScreenSize()));
}

std::optional<glm::vec3> Camera::WorldToScreenPoint(glm::vec3 world) const {
    return CameraMath::WorldToScreen(State(), world, glm::vec2(engine().ScreenSize()));
}

Camera* Camera::Main(const Engine& engine) {
    if (SceneObject* tagged = engine.FindWithTag("MainCamera")) {
        if (auto* c = tagged->GetComponent<Camera>(); c != nullptr && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return engine.FindFirstComponent<Camera>();
}

}  // namespace platform
