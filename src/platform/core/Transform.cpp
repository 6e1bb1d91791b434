/*
 * Holds a local position, rotation and scale, and derives world values by walking up the owners'
 * parents. The world matrix is cached with the parent and parent version it was built from, and is
 * rebuilt on demand when either differs. World setters convert into the parent's space and store
 * only local values. Setters that write a local value call Settle before and Changed after, and a
 * new one should keep that order.
 */
#include "platform/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

// Brings an angle into 0 up to but not including 360: 725 gives 5 and -90 gives 270.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod can hand back 360 after the addition for tiny negatives.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

// World matrix versions come from the engine: a parent's version tells its children whether
// the matrix they were made from still stands, even for a new parent at a dead one's address.
Transform::Transform(SceneObject& owner)
    : owner_(&owner), worldVersion_(owner.engine().NextWorldVersion()) {}

Transform* Transform::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

// Applied to a vector, the product turns about z first, then x, then y. ToEuler takes the angles
// apart in this same order, so the two must change together.
glm::quat Transform::FromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R = Ry * Rx * Rz.
    float r12 = m[2][1];
    // For this order m[2][1] is minus the sine of x. Rounding can push it just past 1, where asin
    // gives nan, hence the clamp. A sine of -0.5 gives -30 degrees, returned as 330.
    float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.8 degrees of vertical the other terms are close to zero and their atan2 would
    // be mostly noise.
    if (std::abs(r12) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(deg.x), Wrap360(deg.y), Wrap360(deg.z)};
}

glm::vec3 Transform::LocalEulerAngles() const {
    Settle();
    return ToEuler(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    Settle();
    localRotation_ = FromEuler(degrees);
    Changed();
}

glm::mat4 Transform::LocalMatrix() const {
    Settle();
    // translate * rotate * scale, written out: the same numbers without two full matrix
    // products (world positions are asked for hundreds of thousands of times a fight).
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

glm::mat4 Transform::LocalToWorld() const {
    return World();
}

// Returns the cached matrix, first bringing each ancestor's up to date by recursion. The reference
// shows later rebuilds, so copy it to keep a value.
const glm::mat4& Transform::World() const {
    Settle();
    const Transform* parent = Parent();
    if (parent == nullptr) {
        // A matrix built under a parent is stale once the object is a root, even if still marked
        // valid.
        if (!worldValid_ || worldParent_ != nullptr) {
            world_ = LocalMatrix();
            worldParent_ = nullptr;
            worldValid_ = true;
            worldVersion_ = owner_->engine().NextWorldVersion();
        }
        return world_;
    }
    // Must come before the version test, since this call may rebuild the parent and give it a new
    // version.
    const glm::mat4& above = parent->World();
    if (!worldValid_ || worldParent_ != parent || worldParentVersion_ != parent->worldVersion_) {
        world_ = above * LocalMatrix();
        worldParent_ = parent;
        worldParentVersion_ = parent->worldVersion_;
        worldValid_ = true;
        // The new version is what makes the children rebuild when they are next asked.
        worldVersion_ = owner_->engine().NextWorldVersion();
    }
    return world_;
}

// Inverted anew on each call. The matrix has an inverse only if no scale from here up to the root
// is zero.
glm::mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

// Needs only the parent's matrix, as an object's own rotation and scale do not move its origin.
glm::vec3 Transform::Position() const {
    Settle();
    const Transform* parent = Parent();
    if (parent == nullptr) {
        return localPosition_;
    }
    return glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(glm::vec3 world) {
    Settle();
    const Transform* parent = Parent();
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    Changed();
}

glm::quat Transform::Rotation() const {
    Settle();
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
    Settle();
    const Transform* parent = Parent();
    // Chosen so that the parent's rotation times the local one gives `world`: under a parent
    // turned 90 degrees about y, a world turn of 120 is stored as 30.
    glm::quat q = parent != nullptr ? glm::inverse(parent->Rotation()) * world : world;
    localRotation_ = glm::normalize(q);
    Changed();
}

glm::vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

// Multiplies axis by axis and ignores rotation, so it is exact only while the axes line up. Under
// a parent scaled (2, 1, 1), a child turned 90 degrees about z still reports 2 on x, though its x
// axis now lies along the parent's unscaled y.
glm::vec3 Transform::LossyScale() const {
    Settle();
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Rotates only: position and scale play no part, and the length is kept.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    return Rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    glm::vec3 dir = target - Position();
    // A target within a millionth of a unit gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) {
        return;
    }
    dir = glm::normalize(dir);
    // `up` must not be zero, since it is normalized here. Looking straight up with up (0, 1, 0),
    // dir.z is 0 and the z axis takes over; only a view mostly along z falls back to x.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) {
        // Up and forward coincide: any perpendicular up will do.
        up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
    Settle();
    // Multiplying on the right turns about the object's own axes, not the parent's. Normalizing
    // keeps rounding from building up over many small turns.
    localRotation_ = glm::normalize(localRotation_ * FromEuler(eulerDegrees));
    Changed();
}

}  // namespace platform
