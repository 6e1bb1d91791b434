#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace platform {

// Outlines every mesh of its object and below while enabled (a selected or dragged unit).
class Outline : public Component {
public:
    glm::vec4 colour{0.05f, 0.05f, 0.08f, 1.0f};
    float width = 7.0f;  // pixels on a 1920-tall screen
};

}  // namespace platform
