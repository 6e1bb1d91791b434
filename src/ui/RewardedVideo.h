#pragma once

#include <functional>
#include <utility>

#include "platform/core/Ref.h"
#include "services/AdsManager.h"

// How the popups ask for a rewarded video: true when one is being shown, `onComplete` then
// running once it has been watched; false when none is ready (no ad manager counts as none).
class RewardedVideo {
public:
    using Offer = std::function<bool(std::function<void()> onComplete)>;

    static bool Show(std::function<void()> onComplete) {
        platform::Ref<AdsManager> ads = AdsManager::I();
        return ads && ads->ShowRewardedAd(std::move(onComplete));
    }
};
