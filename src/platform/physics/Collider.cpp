/*
 * Ties a component to the physics system and turns its pose into a world shape. Activation
 * registers it, and deactivation or destruction unregisters it through system_, which is null
 * whenever it is not registered.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

Collider::~Collider() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

Shape Collider::WorldShape() const {
    glm::mat4 m = transform().LocalToWorld();
    Frame frame;
    frame.origin = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        // The column's length is the scale and so never negative; a mirroring scale shows up in
        // the axis direction instead.
        glm::vec3 column(m[i]);
        float length = glm::length(column);
        frame.scale[i] = length;
        glm::vec3 fallback(0.0f);
        fallback[i] = 1.0f;
        // A zero scale flattens the volume; keep a valid axis so boxes stay well formed.
        frame.axes[i] = length > 0.0f ? column / length : fallback;
    }
    return MakeShape(frame);
}

void Collider::OnActivate() {
    engine().System<PhysicsSystem>().Register(*this);
}

void Collider::OnDeactivate() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

}  // namespace platform
