/*
 * Resolves the collider into a world-space box, halving the full size and scaling it along each
 * axis.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

Shape BoxCollider::MakeShape(const Frame& frame) const {
    return OrientedBox{frame.origin, frame.axes, size * 0.5f * frame.scale};
}

}  // namespace platform
