#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A ball; its radius grows with the largest of the object's three world scales.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    Shape MakeShape(const Frame& frame) const override;
};

}  // namespace platform
