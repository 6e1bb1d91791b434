#include "content/ui/NextGiftTimer.h"

#include "platform/time/UtcClock.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"

namespace content::ui {

std::string NextGiftTimer::WaitText(int64_t ticks) {
    constexpr int64_t SECOND = platform::UtcClock::TICKS_PER_SECOND;
    int64_t seconds = (ticks + SECOND - 1) / SECOND;
    auto two = [](int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return "NEXT GIFT IN " + two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" +
           two(seconds % 60);
}

void NextGiftTimer::OnUpdate() {
    if (!label) {
        return;
    }
    std::string text = DailyReward::CanClaim() ? dueText : WaitText(DailyReward::TicksToNextGift());
    if (label->text != text) {
        label->text = std::move(text);
    }
}

}  // namespace content::ui
