#pragma once

#include <functional>
#include <string>

namespace platform {

// What a rewarded video pays, as the mediation SDK reports it; the game grants its own reward.
struct AdReward {
    std::string label;
    int amount = 0;
};

// The notifications of a rewarded-video SDK. Every handler may be empty.
struct RewardedAdEvents {
    std::function<void(const std::string& adUnitId)> onLoaded;
    // The SDK's error-code name, such as "NO_FILL".
    std::function<void(const std::string& adUnitId, const std::string& errorCode)> onLoadFailed;
    std::function<void(const std::string& adUnitId, const std::string& errorCode)> onDisplayFailed;
    // The video was closed, whether or not it was watched to the end.
    std::function<void(const std::string& adUnitId)> onDismissed;
    std::function<void(const std::string& adUnitId, const AdReward& reward)> onRewardEarned;
};

}  // namespace platform
