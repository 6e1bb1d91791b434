/*
 * Turns a camera component's fields and transform into the state used for drawing and projection,
 * and ties its life to the graphics system. Activation registers the camera and deactivation
 * unregisters it, but its off-screen picture is released only on destruction, so switching a
 * camera off and on keeps the picture.
 */
#include "platform/graphics/Camera.h"

#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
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

TargetHandle Camera::TargetTexture() {
    return engine().System<GraphicsSystem>().TargetOf(*this);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    return CameraMath::ScreenPointToRay(State(), screenPoint, glm::vec2(engine().ScreenSize()));
}

std::optional<glm::vec3> Camera::WorldToScreenPoint(glm::vec3 world) const {
    return CameraMath::WorldToScreen(State(), world, glm::vec2(engine().ScreenSize()));
}

Camera* Camera::Main(const Engine& engine) {
    // The tag wins even over an active window camera found elsewhere. If the tagged object has no
    // active camera, the search goes on below instead of ending with nothing.
    if (SceneObject* tagged = engine.FindWithTag("MainCamera")) {
        if (auto* c = tagged->GetComponent<Camera>(); c != nullptr && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    for (Camera* c : engine.FindAllComponents<Camera>()) {
        if (c->IsActiveAndEnabled() && !c->RendersOffScreen()) {
            return c;
        }
    }
    return nullptr;
}

void Camera::OnActivate() {
    engine().System<GraphicsSystem>().AddCamera(*this);
}

void Camera::OnDeactivate() {
    // Tolerates a graphics system that is already gone; there is then nothing to unregister from.
    if (GraphicsSystem* g = engine().FindSystem<GraphicsSystem>()) {
        g->RemoveCamera(*this);
    }
}

void Camera::OnDestroyed() {
    if (GraphicsSystem* g = engine().FindSystem<GraphicsSystem>()) {
        g->ReleaseTarget(*this);
    }
}

}  // namespace platform
