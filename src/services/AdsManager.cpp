/*
 * Keeps a rewarded ad loaded, runs the action tied to watching it, and loads an app-open ad at
 * start. OnStart sets up the service, and rewarded loading begins once the SDK reports that it is
 * initialised. After that, a failed load, a failed display or a dismissal leads to another load.
 * ShowRewardedAd stores the caller's action in RunState, and the reward event starts the routine
 * that runs it. RunState is held by the engine, so a second manager finds the run already started.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "platform/core/NumberText.h"

#include "platform/ads/AdService.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"
#include "player/UserData.h"

namespace {

// The shortest decimal that reads back as the same float: 16 -> "16", 0.5 -> "0.5".
std::string ShortestDecimal(float value) {
    return platform::NumberText::Shortest(value);
}

}  // namespace

AdsManager::RunState& AdsManager::Run() const {
    return engine().System<RunState>();
}

platform::AdService& AdsManager::Service() const {
    return platform::AdService::Of(engine());
}

// The wait doubles with each attempt: 2 seconds for the first, 8 for the third. Past
// MAX_RETRY_EXPONENT it stops growing, though the attempt count goes on.
float AdsManager::RetryDelay(int32_t attempt) {
    return std::pow(2.0f, static_cast<float>(std::min(MAX_RETRY_EXPONENT, attempt)));
}

void AdsManager::OnCreate() {
    // The base runs first, as the test below asks I() which instance is current. An instance that
    // is not the current one is not kept across scenes here.
    Singleton<AdsManager>::OnCreate();
    // Kept from creation on: the loading scene may be replaced before the first frame starts
    // anything, and this manager must outlive it.
    if (I().Get() == this) {
        sceneObject().DontDestroyOnLoad();
    }
}

void AdsManager::OnStart() {
    RunState& run = Run();
    if (run.started) {
        sceneObject().Destroy();
        platform::Log::Error("AdsManager already started");
        return;
    }
    run.started = true;
    sceneObject().DontDestroyOnLoad();
    // Without settings nothing is requested and IsRewardedAdReady answers false, so ShowRewardedAd
    // turns callers away before it reads an ad id.
    if (!settings) {
        platform::Log::Error("AdsManager has no ad settings; no ads this run");
        return;
    }

    platform::AdService& service = Service();
    // The local provider, used when the program installed no SDK, reads the same file.
    service.SetLocalSettings(settings->localProvider);
    platform::Ref<AdsManager> self(this);
    // Set before InitializeSdk so that an early answer is not missed. The callback tests its Ref,
    // because the manager may be gone when the answer comes.
    service.SetSdkInitializedHandler([self] {
        if (self) {
            self->OnSdkInitialized();
        }
    });
    service.SetSdkKey(settings->SDK_KEY);
    service.SetUserId(platform::Device::UniqueIdentifier());
    service.InitializeSdk();

    // Requested straight away, without waiting for OnSdkInitialized as the rewarded ads do.
    LoadAppOpenAd();
}

void AdsManager::OnSdkInitialized() {
    platform::Log::Info("Ad SDK initialised");
    InitializeRewardedAds();
}

void AdsManager::InitializeRewardedAds() {
    platform::Ref<AdsManager> self(this);
    platform::RewardedAdEvents events;
    events.onLoaded = [self](const std::string& adUnitId) {
        if (self) {
            self->OnRewardedAdLoadedEvent(adUnitId);
        }
    };
    events.onLoadFailed = [self](const std::string& adUnitId, const std::string& errorCode) {
        if (self) {
            self->OnRewardedAdFailedEvent(adUnitId, errorCode);
        }
    };
    events.onDisplayFailed = [self](const std::string& adUnitId, const std::string& errorCode) {
        if (self) {
            self->OnRewardedAdFailedToDisplayEvent(adUnitId, errorCode);
        }
    };
    events.onDismissed = [self](const std::string& adUnitId) {
        if (self) {
            self->OnRewardedAdDismissedEvent(adUnitId);
        }
    };
    events.onRewardEarned = [self](const std::string& adUnitId, const platform::AdReward& reward) {
        if (self) {
            self->OnRewardedAdReceivedRewardEvent(adUnitId, reward);
        }
    };
    platform::AdService& service = Service();
    // The events are in place before the first load, so its result reaches the handlers even when
    // it comes at once.
    service.SetRewardedAdEvents(std::move(events));
    service.LoadRewardedAd(settings->REWARDED_AD_ID);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/) {
    platform::Log::Info("Rewarded ad loaded");
    // The next failure starts again from the shortest wait.
    rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/,
                                         const std::string& errorCode) {
    // Raised before the delay is computed, so the first failure waits 2^1 = 2 seconds rather than
    // 1.
    ++rewardedRetryAttempt;
    float delay = RetryDelay(rewardedRetryAttempt);
    platform::Log::Info("Load RewardedAd failed: " + errorCode + "\nRetrying in " +
                        ShortestDecimal(delay) + "s...");
    StartRoutine(Retry(delay));
}

platform::Routine AdsManager::Retry(float delay) {
    co_await platform::WaitRealSeconds{delay};
    Service().LoadRewardedAd(settings->REWARDED_AD_ID);
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                  const std::string& /*errorCode*/) {
    Service().LoadRewardedAd(settings->REWARDED_AD_ID);
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/) {
    // Fetches the next ad at once, with no delay; if that load fails, OnRewardedAdFailedEvent
    // takes over with its growing waits.
    Service().LoadRewardedAd(settings->REWARDED_AD_ID);
}

bool AdsManager::IsRewardedAdReady() {
    return settings && Service().IsRewardedAdReady(settings->REWARDED_AD_ID);
}

bool AdsManager::ShowRewardedAd(std::function<void()> onComplete) {
    RunState& run = Run();
    // Stored before the ad is shown, so the reward event finds it however soon it comes. It
    // replaces an action still waiting from an earlier call.
    run.onRewardComplete = std::move(onComplete);
    if (IsRewardedAdReady()) {
        Service().ShowRewardedAd(settings->REWARDED_AD_ID);
        // True says that an ad was put up, not that the reward was earned; the action runs only on
        // the reward event.
        return true;
    }
    // Dropped on refusal, so a later reward cannot run an action whose caller was told false.
    run.onRewardComplete = nullptr;
    return false;
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                 const platform::AdReward& /*reward*/) {
    StartRoutine(OnRewardedAdCompleted());
}

platform::Routine AdsManager::OnRewardedAdCompleted() {
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    // Read after the two frames, so what runs is the action stored by then. With none stored the
    // routine ends here, and adsCount stays as it is.
    RunState& run = Run();
    if (!run.onRewardComplete) {
        co_return;
    }
    // Taken out before it runs, so an action that offers the next video keeps that one's
    // completion.
    std::function<void()> onComplete = std::move(run.onRewardComplete);
    run.onRewardComplete = nullptr;
    onComplete();
    co_await platform::NextFrame{};
    co_await platform::NextFrame{};
    // Counted in a change of its own, two frames after the action has run. The cap comes before
    // the addition, so a count at MAX_COUNT stays there.
    UserData::Change([](UserData& userData) {
        userData.adsCount = std::min(userData.adsCount, UserData::MAX_COUNT - 1) + 1;
    });
}

void AdsManager::LoadAppOpenAd() {
    glm::ivec2 screen = engine().ScreenSize();
    // A square screen counts as portrait.
    platform::ScreenOrientation orientation = screen.y >= screen.x
                                                  ? platform::ScreenOrientation::Portrait
                                                  : platform::ScreenOrientation::Landscape;
    platform::Ref<AdsManager> self(this);
    Service().LoadAppOpenAd(
        settings->APP_OPEN_AD_UNIT_ID, orientation, [self](platform::AppOpenAdAnswer answer) {
            if (!self) {
                return;
            }
            // A failed load is only logged; unlike the rewarded ad, it is not tried again from
            // here.
            if (!answer.ad) {
                platform::Log::Error("Failed to load the ad. (reason: " + answer.errorMessage +
                                     ")");
                return;
            }
            // The manager takes over the ad and notes the time, from which IsAppOpenAdAvailable
            // works out its age.
            self->aoa = std::move(answer.ad);
            self->aoaLoadTime = platform::UtcClock::NowTicks();
        });
}

bool AdsManager::IsAppOpenAdAvailable() const {
    if (!aoa) {
        return false;
    }
    int64_t age = platform::UtcClock::NowTicks() - aoaLoadTime;
    // The limit in hours is turned into ticks to match the clock. An ad exactly that old no longer
    // counts as available.
    return age < APP_OPEN_AD_HOURS * 3600 * platform::UtcClock::TICKS_PER_SECOND;
}
