#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

// Clicks when a press and its release both land on it. It takes the pointer through a
// Graphic on its object or below it; while pressed it shrinks a little.
class Button : public Component {
public:
    using Listener = std::function<void()>;

    bool interactable = true;
    // Scale while held down.
    float pressedScale = 0.92f;

    // Siblings drawn over the button as part of it (its icons, its price): they show only
    // while the button does and shrink with it when it is pressed.
    std::vector<Ref<SceneObject>> overlays;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    // Runs every listener, as a click does (a listener may change the list).
    void Invoke();

    // How far the press feedback has gone: 1 at rest.
    float FeedbackScale() const { return feedback_; }

private:
    friend class UISystem;
    std::vector<Listener> listeners_;
    float feedback_ = 1.0f;
};

}  // namespace platform::ui
