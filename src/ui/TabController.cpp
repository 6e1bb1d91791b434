/*
 * Moves a tab to sibling position tabCount, taking negatives as 0.
 */
#include "ui/TabController.h"

#include "platform/core/SceneObject.h"

void TabController::SetTabFront(platform::SceneObject& tabObject) const {
    tabObject.SetSiblingIndex(static_cast<size_t>(tabCount < 0 ? 0 : tabCount));
}
