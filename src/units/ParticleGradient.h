#pragma once

#include <glm/vec4.hpp>

// A particle colour over lifetime: from `start` at birth to `end` at death.
struct ParticleGradient {
    glm::vec4 start{1.0f};
    glm::vec4 end{1.0f};
};
