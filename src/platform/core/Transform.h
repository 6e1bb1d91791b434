#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/DeferredWrite.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object, local to its parent. The world is
// left-handed as seen on screen: +x right, +y up, +z forward (away from the camera);
// a model's own forward is +z. Euler angles are degrees, applied Z, then X, then Y.
class Transform {
public:
    explicit Transform(SceneObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }
    Transform* Parent() const;

    glm::vec3 LocalPosition() const {
        Settle();
        return localPosition_;
    }
    void SetLocalPosition(glm::vec3 p) {
        Settle();
        localPosition_ = p;
        Changed();
    }
    glm::quat LocalRotation() const {
        Settle();
        return localRotation_;
    }
    void SetLocalRotation(glm::quat q) {
        Settle();
        localRotation_ = glm::normalize(q);
        Changed();
    }
    glm::vec3 LocalScale() const {
        Settle();
        return localScale_;
    }
    void SetLocalScale(glm::vec3 s) {
        Settle();
        localScale_ = s;
        Changed();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale, ignoring any skew a rotated parent may add.
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Turns the object so that its forward points at `target` (world).
    void LookAt(glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});
    void Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(glm::vec3 eulerDegrees);

    static glm::quat FromEuler(glm::vec3 degrees);
    // Angles in [0, 360).
    static glm::vec3 ToEuler(glm::quat q);

    // A write to this transform that was put off (an animator's pose); it is settled before
    // any of this transform's values is read or written.
    void SetDeferredWrite(std::shared_ptr<DeferredWrite> write) { deferred_ = std::move(write); }
    const std::shared_ptr<DeferredWrite>& GetDeferredWrite() const { return deferred_; }

private:
    void Changed() { worldValid_ = false; }
    // LocalToWorld, kept: it stands while this transform, its parent and the parent's own
    // world matrix stay as they were when it was made.
    const glm::mat4& World() const;

    void Settle() const {
        if (deferred_ != nullptr && deferred_->Pending()) {
            deferred_->Settle();
        }
    }

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::shared_ptr<DeferredWrite> deferred_;
    mutable bool worldValid_ = false;
    mutable glm::mat4 world_{1.0f};
    mutable const Transform* worldParent_ = nullptr;
    mutable uint64_t worldParentVersion_ = 0;
    mutable uint64_t worldVersion_;  // unique among all transforms, new with each world_
};

}  // namespace platform
