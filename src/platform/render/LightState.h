#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace platform {

// One directional light with ambient and rim terms, shaded in flat toon bands.
struct LightState {
    // The way the light travels (from the light towards the scene).
    glm::vec3 direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.65f));
    glm::vec3 colour{0.62f, 0.6f, 0.56f};
    glm::vec3 ambient{0.46f, 0.47f, 0.55f};
    glm::vec3 rimColour{1.0f, 1.0f, 1.0f};
    float rimStrength = 0.28f;
    int bands = 3;  // 2 or 3 steps from shadow to light
    // Darkness of blob shadows at the ground (0..1).
    float shadowOpacity = 0.32f;
};

}  // namespace platform
