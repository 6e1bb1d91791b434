#pragma once

#include <functional>
#include <utility>

// How the popups ask for a rewarded video: true when one is being shown, `onComplete` then
// running once it has been watched; false when none is ready. The ad manager is not in the
// game yet, so no video is ever ready; once it is, Show becomes
//     platform::Ref<AdsManager> ads = AdsManager::I();
//     return ads && ads->ShowRewardedAd(std::move(onComplete));
class RewardedVideo {
public:
    using Offer = std::function<bool(std::function<void()> onComplete)>;

    static bool Show(std::function<void()> onComplete) {
        std::function<void()> dropped = std::move(onComplete);
        return false;
    }
};
