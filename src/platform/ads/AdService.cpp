/*
 * Passes the game's ad calls to a rewarded provider, an app-open loader and a break presenter,
 * each built as a local default on first use unless one was installed. Event handlers are wrapped
 * before a provider sees them, so an answer only adds an entry to queue_, and OnBeginFrame later
 * runs it. The wrappers reach the queue through weak copies of queueHandle_, whose reset in the
 * destructor turns later answers into no-ops.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/LocalAppOpenAdLoader.h"
#include "platform/ads/LocalRewardedAdProvider.h"
#include "platform/ads/RealTimeBreakPresenter.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

// Wraps `handler` so that each call is posted to the main-thread queue with its arguments.
template <class... Args>
std::function<void(const Args&...)> OnMainThread(const std::weak_ptr<AdCallbackQueue*>& queue,
                                                 std::function<void(const Args&...)> handler) {
    // An empty handler stays empty, so the provider can still test for it; a wrapped one would
    // queue a call that throws std::bad_function_call.
    if (!handler) {
        return nullptr;
    }
    return [queue, handler](const Args&... args) {
        // The entry copies the arguments, because the provider's references may be dead by the
        // frame that runs it.
        if (auto q = queue.lock()) {
            (*q)->Post([handler, args...] { handler(args...); });
        }
    };
}

}  // namespace

AdService::AdService(Engine& engine) : queue_(engine.time()) {}

AdService::~AdService() {
    // Providers go before the queue their timers stand in.
    rewarded_.reset();
    // The default presenter is owned by both presenter_ and forwarding_, so both must let go
    // before it can die.
    presenter_.reset();
    forwarding_.reset();
    appOpen_.reset();
    queueHandle_.reset();
}

AdService& AdService::Of(Engine& engine) {
    return engine.System<AdService>();
}

// The key, user id and handlers given to the previous provider are not replayed, so install before
// setting them.
void AdService::UseRewardedProvider(std::shared_ptr<IRewardedAdProvider> provider) {
    rewarded_ = std::move(provider);
}

void AdService::UseAppOpenLoader(std::shared_ptr<IAppOpenAdLoader> loader) {
    appOpen_ = std::move(loader);
}

void AdService::UseBreakPresenter(std::shared_ptr<IVideoBreakPresenter> presenter) {
    presenter_ = std::move(presenter);
    forwarding_.reset();
}

void AdService::SetBreakScreen(std::weak_ptr<IVideoBreakPresenter> screen) {
    // Builds the default presenter first, so a screen set before the first break is kept.
    BreakPresenter();
    if (forwarding_) {
        forwarding_->SetScreen(std::move(screen));
    }
}

IVideoBreakPresenter& AdService::BreakPresenter() {
    if (!presenter_) {
        forwarding_ = std::make_shared<ForwardingBreakPresenter>(
            std::make_unique<RealTimeBreakPresenter>(queue_));
        presenter_ = forwarding_;
    }
    return *presenter_;
}

IRewardedAdProvider& AdService::Rewarded() {
    if (!rewarded_) {
        BreakPresenter();
        // The settings are copied here, so later SetLocalSettings calls do not reach this
        // provider.
        rewarded_ = std::make_shared<LocalRewardedAdProvider>(localSettings_, queue_, presenter_);
    }
    return *rewarded_;
}

IAppOpenAdLoader& AdService::AppOpen() {
    if (!appOpen_) {
        appOpen_ = std::make_shared<LocalAppOpenAdLoader>(localSettings_.appOpenFills);
    }
    return *appOpen_;
}

void AdService::SetSdkInitializedHandler(std::function<void()> onInitialized) {
    onInitialized_ = std::move(onInitialized);
}

void AdService::SetSdkKey(const std::string& sdkKey) {
    Rewarded().SetSdkKey(sdkKey);
}

void AdService::SetUserId(const std::string& userId) {
    Rewarded().SetUserId(userId);
}

void AdService::InitializeSdk() {
    std::weak_ptr<AdCallbackQueue*> queue = queueHandle_;
    // Copied now: a handler set after this call is not the one that runs.
    std::function<void()> handler = onInitialized_;
    Rewarded().InitializeSdk([queue, handler] {
        if (auto q = queue.lock(); q && handler) {
            (*q)->Post(handler);
        }
    });
}

void AdService::SetRewardedAdEvents(RewardedAdEvents events) {
    RewardedAdEvents wrapped;
    wrapped.onLoaded = OnMainThread<std::string>(queueHandle_, std::move(events.onLoaded));
    wrapped.onLoadFailed =
        OnMainThread<std::string, std::string>(queueHandle_, std::move(events.onLoadFailed));
    wrapped.onDisplayFailed =
        OnMainThread<std::string, std::string>(queueHandle_, std::move(events.onDisplayFailed));
    wrapped.onDismissed = OnMainThread<std::string>(queueHandle_, std::move(events.onDismissed));
    wrapped.onRewardEarned =
        OnMainThread<std::string, AdReward>(queueHandle_, std::move(events.onRewardEarned));
    Rewarded().SetRewardedAdEvents(std::move(wrapped));
}

void AdService::LoadRewardedAd(const std::string& adUnitId) {
    Rewarded().LoadRewardedAd(adUnitId);
}

bool AdService::IsRewardedAdReady(const std::string& adUnitId) {
    return Rewarded().IsRewardedAdReady(adUnitId);
}

void AdService::ShowRewardedAd(const std::string& adUnitId) {
    Rewarded().ShowRewardedAd(adUnitId);
}

void AdService::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                              const std::function<void(AppOpenAdAnswer)>& onAnswer) {
    std::function<void(const AppOpenAdAnswer&)> handler;
    if (onAnswer) {
        handler = [onAnswer](const AppOpenAdAnswer& answer) { onAnswer(answer); };
    }
    std::function<void(const AppOpenAdAnswer&)> wrapped =
        OnMainThread<AppOpenAdAnswer>(queueHandle_, std::move(handler));
    // The loader gets a callable even when onAnswer is empty; the answer is then dropped.
    AppOpen().Load(adUnitId, orientation, [wrapped](const AppOpenAdAnswer& answer) {
        if (wrapped) {
            wrapped(answer);
        }
    });
}

// Timers of the local provider and the headless break wait in this queue too, so they fire only
// while frames run.
void AdService::OnBeginFrame(Engine& /*engine*/) {
    queue_.Run();
}

}  // namespace platform
