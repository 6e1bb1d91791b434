#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Template.h"

// An effect template together with the pose it was authored at: some effects are spawned at
// the template's own height or with its own rotation.
struct EffectTemplate {
    platform::TemplateRef prefab;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    explicit operator bool() const { return prefab != nullptr; }
};
