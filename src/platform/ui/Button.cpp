#include "platform/ui/Button.h"

namespace platform::ui {

void Button::Invoke() {
    // A listener may add or remove listeners, or destroy the button's screen.
    std::vector<Listener> copy = listeners_;
    for (Listener& l : copy) {
        l();
    }
}

}  // namespace platform::ui
