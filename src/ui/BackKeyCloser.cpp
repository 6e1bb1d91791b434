/*
 * On Escape, finds the topmost open popup and invokes its close button, provided that button is
 * usable.
 */
#include "ui/BackKeyCloser.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

// Walks the list backwards because later entries are drawn on top; null or inactive panels are
// skipped.
const BackKeyCloser::Popup* BackKeyCloser::Topmost() const {
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if (it->panel && it->panel->ActiveInHierarchy()) {
            return &*it;
        }
    }
    return nullptr;
}

bool BackKeyCloser::Back() {
    const Popup* top = Topmost();
    if (top == nullptr || !top->close) {
        return false;
    }
    platform::ui::Button& close = *top->close;
    // A topmost popup that can't be closed ends the attempt; popups beneath it are not tried.
    if (!close.sceneObject().ActiveInHierarchy() || !close.Enabled() || !close.interactable) {
        return false;
    }
    close.Invoke();
    return true;
}

void BackKeyCloser::OnUpdate() {
    if (engine().input().GetKeyDown(platform::Key::Escape)) {
        Back();
    }
}
