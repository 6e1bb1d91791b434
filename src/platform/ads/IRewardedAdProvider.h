#pragma once

#include <functional>
#include <string>

#include "platform/ads/RewardedAdEvents.h"

namespace platform {

// A rewarded-video mediation SDK. A phone build wraps the real SDK in one of these; the program
// ships LocalRewardedAdProvider. Calls come from the main thread; the provider may answer on
// any thread, since AdService hands every answer to the main thread before the game sees it.
class IRewardedAdProvider {
public:
    virtual ~IRewardedAdProvider() = default;

    // The account key and the user id must be given before InitializeSdk.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK; `onInitialized` runs once it is ready to load.
    virtual void InitializeSdk(std::function<void()> onInitialized) = 0;

    // Replaces the rewarded-video handlers.
    virtual void SetRewardedAdEvents(RewardedAdEvents events) = 0;
    // Answers with onLoaded or onLoadFailed.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows a loaded video: onRewardEarned when it was watched to the end, then onDismissed;
    // onDisplayFailed when it cannot be shown.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace platform
