/*
 * Flips a stored on/off state on each button click, swaps the image's sprite to match and then
 * tells the listener.
 */
#include "ui/SwapImageToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace Corvane {

void SwapImageToggle::OnActivate() {
    // Activation can happen repeatedly; a second listener would flip the state twice per click,
    // leaving it unchanged.
    if (hooked_) {
        return;
    }
    hooked_ = true;
    button =
        platform::Ref<platform::ui::Button>(sceneObject().GetComponent<platform::ui::Button>());
    Refresh();
    if (button) {
        platform::Ref<SwapImageToggle> self(this);
        button->AddListener([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

void SwapImageToggle::Refresh() {
    if (auto* image = sceneObject().GetComponent<platform::ui::Image>()) {
        image->sprite = isOn ? onImage : offImage;
    }
}

void SwapImageToggle::OnClick() {
    isOn = !isOn;
    Refresh();
    if (onValueChanged) {
        onValueChanged(isOn);
    }
}

}  // namespace Corvane
