#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/physics/Shape.h"

namespace platform {

// Distance along a ray to where it first enters the shape, within [0, maxDistance].
// `direction` must be unit length. A ray that starts inside a shape hits it at 0.
std::optional<float> RayDistance(const Shape& shape, glm::vec3 origin, glm::vec3 direction,
                                 float maxDistance);

}  // namespace platform
