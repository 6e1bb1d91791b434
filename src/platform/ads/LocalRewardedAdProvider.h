#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/IRewardedAdProvider.h"
#include "platform/ads/IVideoBreakPresenter.h"
#include "platform/ads/LocalAdSettings.h"

namespace platform {

// The rewarded "video" the program ships: loads take the configured real time (and fail as
// configured), and a video is a break shown by the presenter. Watching to the end earns the
// reward, then closes; closing early only closes.
class LocalRewardedAdProvider final : public IRewardedAdProvider {
public:
    static constexpr const char* NOT_READY_ERROR = "AD_NOT_READY";
    static constexpr const char* REWARD_LABEL = "break";

    LocalRewardedAdProvider(LocalAdSettings settings, AdCallbackQueue& queue,
                            std::shared_ptr<IVideoBreakPresenter> presenter);
    ~LocalRewardedAdProvider() override;
    LocalRewardedAdProvider(const LocalRewardedAdProvider&) = delete;
    LocalRewardedAdProvider& operator=(const LocalRewardedAdProvider&) = delete;

    void SetSdkKey(const std::string& sdkKey) override { hasKey_ = !sdkKey.empty(); }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void InitializeSdk(std::function<void()> onInitialized) override;
    void SetRewardedAdEvents(RewardedAdEvents events) override { events_ = std::move(events); }
    // A load while one runs or while a video is loaded changes nothing.
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    int LoadsStarted() const { return loadsStarted_; }

private:
    void FinishLoad(const std::string& adUnitId);
    void FinishShow(const std::string& adUnitId, bool watchedToEnd);

    LocalAdSettings settings_;
    AdCallbackQueue& queue_;
    std::shared_ptr<IVideoBreakPresenter> presenter_;
    RewardedAdEvents events_;
    bool hasKey_ = false;
    std::string userId_;
    bool initialized_ = false;
    bool loading_ = false;
    bool showing_ = false;
    std::string loadedUnit_;  // empty while none is loaded
    int loadsStarted_ = 0;
    AdCallbackQueue::TimerId loadTimer_ = 0;
    // Callbacks hold a weak copy and do nothing once the provider is gone.
    std::shared_ptr<LocalRewardedAdProvider*> self_ =
        std::make_shared<LocalRewardedAdProvider*>(this);
};

}  // namespace platform
