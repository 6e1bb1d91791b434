#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace platform

// The phone's back key in a player's game: it closes the topmost open popup as a press on
// that popup's close button would (the end-of-level popup's "No thanks", once shown), and
// does nothing on the bare board or while the topmost popup shows no way out.
class BackKeyCloser : public platform::Component {
public:
    struct Popup {
        // Shown exactly while the popup is open.
        platform::Ref<platform::SceneObject> panel;
        platform::Ref<platform::ui::Button> close;
    };
    // In drawing order: the last open one is on top.
    std::vector<Popup> popups;

    // The topmost open popup, or nullptr.
    const Popup* Topmost() const;
    // What the back key does: true when it closed a popup.
    bool Back();

    void OnUpdate() override;
};
