#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}  // namespace platform

// Brings a tab in front of the other tabs of its screen.
class TabController : public platform::Component {
public:
    // The sibling position that draws a tab over the others (scene content).
    int32_t tabCount = 0;

    void SetTabFront(platform::SceneObject& tabObject) const;
};
