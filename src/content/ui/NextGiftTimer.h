#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Text;
}

namespace content::ui {

// The calendar's line under its title: the time left to the next gift while none is due, an
// invitation while one is.
class NextGiftTimer : public platform::Component {
public:
    platform::Ref<platform::ui::Text> label;
    std::string dueText;

    void OnUpdate() override;

    // "NEXT GIFT IN 22:59:59"; the hours may run past 23 when the clock was set back.
    static std::string WaitText(int64_t ticks);
};

}  // namespace content::ui
