#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content {

// The battlefield around the grid, from the registered looks (LookLibrary::Register must
// have run).
class Environments {
public:
    // Each battlefield is whole (ground, border, props), so one is shown at a time: the level
    // flow takes them all as its first group, and its second group stays empty.
    static constexpr int COUNT = 6;
    // The height of the drag's cell highlight above the ground.
    static constexpr float HIGHLIGHT_HEIGHT = 0.01f;

    // Every battlefield under `parent`, inactive, in the order the levels show them: the three
    // daylight fields, then the three cold and dark ones.
    static std::vector<platform::Ref<platform::SceneObject>> Battlefields(
        platform::SceneObject& parent);
    // The markings of the 5 x 6 cells.
    static platform::SceneObject& GridMarkings(platform::Scene& scene);
    // The drag's target cell, hidden until a unit is picked up.
    static platform::SceneObject& CellHighlight(platform::Scene& scene);
};

}  // namespace content
