#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/Singleton.h"
#include "platform/ads/IAppOpenAdLoader.h"
#include "platform/ads/RewardedAdEvents.h"
#include "platform/core/EngineSystem.h"
#include "services/AdsSettings.h"

namespace platform {
class AdService;
}

// The rewarded videos and the app-open ad. It keeps one rewarded video loaded (reloading
// after each show, retrying failed loads with growing pauses), shows it on request and runs
// the caller's completion once the reward is earned. One manager serves the whole run: it
// starts in the loading scene and keeps its scene object across scene loads.
class AdsManager : public Corvane::Singleton<AdsManager> {
public:
    static constexpr int MAX_RETRY_EXPONENT = 5;
    static constexpr int64_t APP_OPEN_AD_HOURS = 4;

    // The installation's ad configuration (set by the scene; required).
    std::shared_ptr<const AdsSettings> settings;

    // True when a video is being shown; `onComplete` then runs once its reward is earned.
    // False when none is ready: callers show "REWARD VIDEO NOT AVAILABLE".
    bool ShowRewardedAd(std::function<void()> onComplete);
    bool IsRewardedAdReady();
    // An app-open ad is held and was loaded less than 4 hours ago (UTC).
    bool IsAppOpenAdAvailable() const;
    int32_t RewardedRetryAttempt() const { return rewardedRetryAttempt; }
    // The pause before the next load after `attempt` failures in a row: 2, 4, ... 32 seconds.
    static float RetryDelay(int32_t attempt);

    void OnCreate() override;
    void OnStart() override;

private:
    // The class-level state of one run. A run is one engine's life: tests start many.
    struct RunState final : platform::EngineSystem {
        explicit RunState(platform::Engine& /*engine*/) {}
        bool started = false;
        std::function<void()> onRewardComplete;
    };

    RunState& Run() const;
    platform::AdService& Service() const;

    void OnSdkInitialized();
    void InitializeRewardedAds();
    void LoadAppOpenAd();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const std::string& errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const std::string& errorCode);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const platform::AdReward& reward);
    platform::Routine Retry(float delay);
    platform::Routine OnRewardedAdCompleted();

    int32_t rewardedRetryAttempt = 0;
    std::optional<platform::AppOpenAd> aoa;
    int64_t aoaLoadTime = 0;  // UTC ticks
};
