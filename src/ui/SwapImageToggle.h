#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Corvane {

// An on/off switch that shows one picture while on and another while off on the image and
// button of its own scene object. A control of the in-house framework (hence its namespace)
// that lives beside the HUD, since it needs the UI kit and the framework library does not.
class SwapImageToggle : public platform::Component {
public:
    bool isOn = true;
    std::string onImage;
    std::string offImage;
    // Told the new state after each click; may be empty.
    std::function<void(bool)> onValueChanged;
    // The button on the same scene object; found when the control first becomes active.
    platform::Ref<platform::ui::Button> button;

    void OnClick();
    // Shows the picture of the current state (after isOn was set from outside).
    void Refresh();

    void OnActivate() override;

private:
    bool hooked_ = false;
};

}  // namespace Corvane
