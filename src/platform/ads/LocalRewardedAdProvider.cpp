/*
 * Simulates rewarded video as a chain of states: a key allows initialization, initialization
 * allows loads, a successful load fills loadedUnit_, and a show empties it again. A load ends
 * through a timer on the callback queue and a show through the presenter's done callback. Both
 * return by a weak handle to FinishLoad or FinishShow, which update the state before they call the
 * event handlers.
 */
#include "platform/ads/LocalRewardedAdProvider.h"

#include "platform/log/Log.h"

namespace platform {

LocalRewardedAdProvider::LocalRewardedAdProvider(LocalAdSettings settings, AdCallbackQueue& queue,
                                                 std::shared_ptr<IVideoBreakPresenter> presenter)
    : settings_(std::move(settings)), queue_(queue), presenter_(std::move(presenter)) {}

LocalRewardedAdProvider::~LocalRewardedAdProvider() {
    if (loadTimer_ != 0) {
        queue_.Cancel(loadTimer_);
    }
}

void LocalRewardedAdProvider::InitializeSdk(std::function<void()> onInitialized) {
    if (!hasKey_) {
        // A real SDK refuses to start without its key; so does this one, loudly.
        Log::Error("Local ad provider: no SDK key given");
        return;
    }
    initialized_ = true;
    if (onInitialized) {
        onInitialized();
    }
}

void LocalRewardedAdProvider::LoadRewardedAd(const std::string& adUnitId) {
    // One video is held at a time, so a request for a different unit is dropped too, and no event
    // reports it.
    if (!initialized_ || loading_ || !loadedUnit_.empty()) {
        return;
    }
    loading_ = true;
    ++loadsStarted_;
    std::weak_ptr<LocalRewardedAdProvider*> weak = self_;
    loadTimer_ = queue_.PostAfter(settings_.loadSeconds, [weak, adUnitId] {
        if (auto self = weak.lock()) {
            (*self)->FinishLoad(adUnitId);
        }
    });
}

void LocalRewardedAdProvider::FinishLoad(const std::string& adUnitId) {
    // The load state is cleared before the handlers run, so onLoadFailed may call LoadRewardedAd
    // again at once.
    loadTimer_ = 0;
    loading_ = false;
    // loadsStarted_ already counts this load: with failFirstLoads at 2, loads 1 and 2 fail and
    // load 3 succeeds.
    bool fails = settings_.failEveryLoad || loadsStarted_ <= settings_.failFirstLoads;
    if (fails) {
        if (events_.onLoadFailed) {
            events_.onLoadFailed(adUnitId, settings_.failErrorCode);
        }
        return;
    }
    loadedUnit_ = adUnitId;
    if (events_.onLoaded) {
        events_.onLoaded(adUnitId);
    }
}

bool LocalRewardedAdProvider::IsRewardedAdReady(const std::string& adUnitId) const {
    return !showing_ && !loadedUnit_.empty() && loadedUnit_ == adUnitId;
}

void LocalRewardedAdProvider::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId) || !presenter_) {
        if (events_.onDisplayFailed) {
            events_.onDisplayFailed(adUnitId, NOT_READY_ERROR);
        }
        return;
    }
    // A shown video is used up, whatever way it ends.
    loadedUnit_.clear();
    // Set before Present, because a presenter that refuses calls done(false) inside the call;
    // setting it afterwards would leave showing_ true with no break to end it.
    showing_ = true;
    std::weak_ptr<LocalRewardedAdProvider*> weak = self_;
    presenter_->Present(settings_.videoSeconds, [weak, adUnitId](bool watchedToEnd) {
        if (auto self = weak.lock()) {
            (*self)->FinishShow(adUnitId, watchedToEnd);
        }
    });
}

void LocalRewardedAdProvider::FinishShow(const std::string& adUnitId, bool watchedToEnd) {
    showing_ = false;
    if (watchedToEnd && events_.onRewardEarned) {
        events_.onRewardEarned(adUnitId, AdReward{REWARD_LABEL, 1});
    }
    if (events_.onDismissed) {
        events_.onDismissed(adUnitId);
    }
}

}  // namespace platform
