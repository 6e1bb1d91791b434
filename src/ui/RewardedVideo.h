#pragma once

#include <functional>

#include "platform/core/Ref.h"
#include "services/AnalyticsEvents.h"

// The one way the game offers a rewarded video: the video when one is ready, else the toast
// "REWARD VIDEO NOT AVAILABLE"; and, once a reward is granted, its "ads_completed" event on the
// level the player sees.
class RewardedVideo {
public:
    // Asks for a video: true when one is being shown, `onComplete` then running once it has
    // been watched; false when none is ready.
    using Player = std::function<bool(std::function<void()> onComplete)>;

    static constexpr const char* NOT_AVAILABLE = "REWARD VIDEO NOT AVAILABLE";

    // The ad manager's video; no ad manager counts as none ready.
    static bool Show(std::function<void()> onComplete);
    // Offers a video through `player`; when none is ready the HUD shows the toast. True when
    // one is being shown.
    static bool Offer(std::function<void()> onComplete, const Player& player = Show);
    // The same with a reward that is a method of `owner`; it is paid only while the owner
    // lives (a scene loaded during the video pays nothing).
    template <class T>
    static bool Offer(T& owner, void (T::*reward)(), const Player& player = Show) {
        platform::Ref<T> self(&owner);
        return Offer(
            [self, reward] {
                if (T* live = self.Get()) {
                    (live->*reward)();
                }
            },
            player);
    }
    // Reports a granted reward ("ads_completed"); the level is 0 without a level flow.
    static void Completed(const AnalyticsEvents::AdsReason& reason);
};
