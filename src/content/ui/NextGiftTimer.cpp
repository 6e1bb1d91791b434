/*
 * Keeps a label on either the invitation or a countdown to the next gift, working the text out on
 * each update.
 */
#include "content/ui/NextGiftTimer.h"

#include <iomanip>
#include <sstream>

#include "platform/time/UtcClock.h"
#include "platform/ui/Text.h"
#include "rewards/DailyReward.h"

namespace content::ui {

std::string NextGiftTimer::WaitText(int64_t ticks) {
    constexpr int64_t SECOND = platform::UtcClock::TICKS_PER_SECOND;
    // Rounds up, so a single remaining tick still reads 00:00:01.
    int64_t seconds = (ticks + SECOND - 1) / SECOND;
    // A stream, not concatenation: g++ 12 warns falsely on the latter at -O3.
    std::ostringstream text;
    // Hours are not wrapped at 24: 90061 seconds give 25:01:01.
    text << "NEXT GIFT IN " << std::setfill('0') << std::setw(2) << seconds / 3600 << ':'
         << std::setw(2) << seconds / 60 % 60 << ':' << std::setw(2) << seconds % 60;
    return text.str();
}

void NextGiftTimer::OnUpdate() {
    if (!label) {
        return;
    }
    std::string text = DailyReward::CanClaim() ? dueText : WaitText(DailyReward::TicksToNextGift());
    // The countdown changes once a second, so most updates leave the label untouched.
    if (label->text != text) {
        label->text = std::move(text);
    }
}

}  // namespace content::ui
