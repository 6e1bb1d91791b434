#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

class Monster;

// Drag, drop and merge of the player's units while a level is prepared, read from the
// primary pointer each frame.
class Grabber : public platform::Component {
public:
    // While set no drag can start or continue (the first-level tutorial).
    static inline bool lockMove = false;

    platform::Ref<platform::SceneObject> cellCursor;

    const platform::Ref<Monster>& SelectedMonster() const { return selectedMonster; }

    // No screen element takes the pointer where it is.
    static bool IsNotPointerOverUIObject();
    // The ground under the pointer, 0.3 towards the player's side; throws "Ray is not hit
    // plane" when the pointer's ray misses the ground.
    glm::vec3 GetMousePos() const;
    void MoveCursor(glm::vec3 pos);

    void OnUpdate() override;

private:
    platform::Ref<Monster> selectedMonster;
    glm::vec3 monsterStartPos{0.0f};
};
