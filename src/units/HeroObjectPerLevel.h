#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

// The parts of a look that belong to one level of the figure.
struct HeroObjectPerLevel {
    std::vector<platform::Ref<platform::SceneObject>> items;
};
