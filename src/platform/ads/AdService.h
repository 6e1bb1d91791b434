#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/ForwardingBreakPresenter.h"
#include "platform/ads/IAppOpenAdLoader.h"
#include "platform/ads/IRewardedAdProvider.h"
#include "platform/ads/IVideoBreakPresenter.h"
#include "platform/ads/LocalAdSettings.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class Engine;

// The engine's door to the ad SDKs. It holds the rewarded-video provider and the app-open
// loader (the local ones unless the program installs others before first use) and passes
// every answer through its queue, so the game sees each one on the main thread, at the start
// of a frame, whatever thread the SDK answered on.
class AdService final : public EngineSystem {
public:
    explicit AdService(Engine& engine);
    ~AdService() override;

    static AdService& Of(Engine& engine);

    // Installing replaces the provider in use (a phone build, tests).
    void UseRewardedProvider(std::shared_ptr<IRewardedAdProvider> provider);
    void UseAppOpenLoader(std::shared_ptr<IAppOpenAdLoader> loader);
    // The presenter of the local provider's break. Unless one is set, breaks go to the screen
    // given to SetBreakScreen, and run headless while there is none.
    void UseBreakPresenter(std::shared_ptr<IVideoBreakPresenter> presenter);
    // The on-screen break of the current scene (held weakly); ignored once UseBreakPresenter
    // has set another presenter.
    void SetBreakScreen(std::weak_ptr<IVideoBreakPresenter> screen);
    // Settings of the local provider, when it is built later.
    void SetLocalSettings(LocalAdSettings settings) { localSettings_ = std::move(settings); }

    // The SDK calls, in the order a start-up makes them.
    void SetSdkInitializedHandler(std::function<void()> onInitialized);
    void SetSdkKey(const std::string& sdkKey);
    void SetUserId(const std::string& userId);
    void InitializeSdk();
    void SetRewardedAdEvents(RewardedAdEvents events);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId);
    void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                       const std::function<void(AppOpenAdAnswer)>& onAnswer);

    IRewardedAdProvider& Rewarded();
    IAppOpenAdLoader& AppOpen();
    IVideoBreakPresenter& BreakPresenter();
    AdCallbackQueue& Queue() { return queue_; }

    // Delivers the answers that arrived since the last frame.
    void OnBeginFrame(Engine& engine) override;

private:
    AdCallbackQueue queue_;
    LocalAdSettings localSettings_;
    std::shared_ptr<IRewardedAdProvider> rewarded_;
    std::shared_ptr<IAppOpenAdLoader> appOpen_;
    std::shared_ptr<IVideoBreakPresenter> presenter_;
    std::shared_ptr<ForwardingBreakPresenter> forwarding_;
    std::function<void()> onInitialized_;
    // Wrapped callbacks hold a weak copy: answers that come after the service is gone drop.
    std::shared_ptr<AdCallbackQueue*> queueHandle_ = std::make_shared<AdCallbackQueue*>(&queue_);
};

}  // namespace platform
