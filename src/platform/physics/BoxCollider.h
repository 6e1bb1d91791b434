#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace platform {

// A box turned with the object; `size` is its full extent in the object's own frame.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    Shape MakeShape(const Frame& frame) const override;
};

}  // namespace platform
