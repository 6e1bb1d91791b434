/*
 * Scales the radius by the largest world scale, so the shape stays a ball.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

Shape SphereCollider::MakeShape(const Frame& frame) const {
    return Sphere{frame.origin, radius * frame.MaxScale()};
}

}  // namespace platform
