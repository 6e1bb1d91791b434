#pragma once

#include "platform/physics/Collider.h"

namespace platform {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// A cylinder with rounded ends along one of the object's axes. `height` is the full length
// including both ends; a height below twice the radius gives a ball. The radius scales with
// the larger of the two scales across the axis, the height with the scale along it.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis axis = CapsuleAxis::Y;

protected:
    Shape MakeShape(const Frame& frame) const override;
};

}  // namespace platform
