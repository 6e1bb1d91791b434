/*
 * Drives the ads manager frame by frame through loading, retrying, showing and rewarding videos,
 * and through the app-open ad. The first group of tests puts fake providers into the engine's
 * AdService, then starts a manager and plays the SDK's answers by hand; the second leaves the
 * service's local provider in place and lets time pass. An answer from a fake reaches the manager
 * on the next frame, so a step comes between an answer and the check of its effect. A finished
 * reward ends in the user's saved ad count, which the tests read back.
 */
#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FakeAdProviders.h"
#include "framework/StoreFixture.h"
#include "platform/ads/AdService.h"
#include "platform/ads/RealTimeBreakPresenter.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"
#include "player/UserData.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class AdsManagerTest : public StoreFixture {
protected:
    AdsManagerTest() {
        // The user cache is shared by the whole process, so it is cleared here and again in the
        // destructor to keep one test's user out of the next.
        UserData::ResetCache();
        settings = std::make_shared<AdsSettings>(
            AdsSettings::Load(std::filesystem::path(MA_ASSETS_DIR) / AdsSettings::ASSET_FILE));
        driver.engine().CreateScene("loading");
    }
    ~AdsManagerTest() override { UserData::ResetCache(); }

    platform::AdService& Service() { return platform::AdService::Of(driver.engine()); }
    // Call this before StartManager: starting the manager hands the key to whichever provider is
    // installed and initialises it.
    void UseFakes() {
        Service().UseRewardedProvider(rewarded);
        Service().UseAppOpenLoader(appOpen);
    }
    // A manager on its own object, started.
    platform::Ref<AdsManager> StartManager() {
        auto& ads = driver.engine().CreateObject("AdsManager").AddComponent<AdsManager>();
        // The settings have to be in place before the step below, because that first frame starts
        // the component and reads them.
        ads.settings = settings;
        // A Ref turns false once its component is destroyed, which lets a test see that a refused
        // manager has gone.
        platform::Ref<AdsManager> ref(&ads);
        driver.Step();
        return ref;
    }
    // Started with the fake SDK initialised, a first video requested.
    platform::Ref<AdsManager> StartInitialised() {
        UseFakes();
        platform::Ref<AdsManager> ads = StartManager();
        // Initialising and loading are separate: the provider finishes here, and the step that
        // follows delivers the answer, upon which the manager requests a video and an app-open ad.
        rewarded->FinishInitialize();
        driver.Step();
        return ads;
    }
    int AdsCount() { return UserData::Load()->adsCount; }
    const std::string& Unit() const { return settings->REWARDED_AD_ID; }

    platform::HeadlessDriver driver;
    // Read when a manager starts, so a test that wants other values replaces the pointer before
    // that.
    std::shared_ptr<AdsSettings> settings;
    // Shared with the AdService, so the test can inspect requests and give answers on the same
    // object the manager uses.
    std::shared_ptr<FakeRewardedAdProvider> rewarded = std::make_shared<FakeRewardedAdProvider>();
    std::shared_ptr<FakeAppOpenAdLoader> appOpen = std::make_shared<FakeAppOpenAdLoader>();
};

TEST_F(AdsManagerTest, StartGivesTheSdkItsKeyAndTheDeviceAndLoadsOnlyOnceInitialised) {
    platform::Device::Override device({.uniqueIdentifier = "device-7", .appVersion = {}});
    LogCapture log;
    UseFakes();
    StartManager();
    EXPECT_EQ(rewarded->sdkKey, settings->SDK_KEY);
    EXPECT_EQ(rewarded->userId, "device-7");
    EXPECT_EQ(rewarded->initializeCalls, 1);
    EXPECT_TRUE(rewarded->loads.empty()) << "no load before the SDK is initialised";
    rewarded->FinishInitialize();
    EXPECT_TRUE(rewarded->loads.empty()) << "answers wait for the main thread's next frame";
    driver.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Ad SDK initialised"));
    ASSERT_EQ(rewarded->loads, std::vector<std::string>{Unit()});
    // The key was handed to the SDK during this capture, so a log line that printed it would be
    // found here.
    for (const LogCapture::Line& line : log.Lines()) {
        EXPECT_EQ(line.message.find(settings->SDK_KEY), std::string::npos) << line.message;
    }
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterDoublingPausesUpToThirtyTwoAndASuccessResets) {
    // Short frames give the timing checks below their precision; a frame longer than their margins
    // could jump over the moment of the retry.
    driver.SetFrameTime(0.05);
    platform::Ref<AdsManager> ads = StartInitialised();
    LogCapture log;
    auto failOnce = [&](float expectedDelay, const std::string& delayText) {
        size_t loadsBefore = rewarded->loads.size();
        // The 32 s pause comes twice with the same text, so the old line must be gone or it would
        // satisfy the second check.
        log.Clear();
        rewarded->AnswerLoadFailed("NO_FILL");
        driver.Step();
        EXPECT_TRUE(
            log.Contains(LogLevel::Information,
                         "Load RewardedAd failed: NO_FILL\nRetrying in " + delayText + "s..."))
            << delayText;
        // The retry asks again after the pause in real time, not before.
        driver.StepSeconds(expectedDelay - 0.1);
        // The check brackets the pause: for 2 s there is no new load after 1.9 s, and exactly one
        // after 2.05 s.
        EXPECT_EQ(rewarded->loads.size(), loadsBefore) << delayText;
        driver.StepSeconds(0.15);
        EXPECT_EQ(rewarded->loads.size(), loadsBefore + 1) << delayText;
    };
    // The pause is two to the power of the attempt, with the exponent held at 5: attempt 5 gives
    // 32 s and attempt 6 stays there.
    const std::vector<std::pair<float, std::string>> delays = {
        {2.0f, "2"}, {4.0f, "4"}, {8.0f, "8"}, {16.0f, "16"}, {32.0f, "32"}, {32.0f, "32"}};
    for (const auto& [delay, text] : delays) {
        failOnce(delay, text);
    }
    // The attempt count goes on rising after the pause has reached its limit.
    EXPECT_EQ(ads->RewardedRetryAttempt(), 6);
    rewarded->AnswerLoaded();
    driver.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Information, "Rewarded ad loaded"));
    EXPECT_EQ(ads->RewardedRetryAttempt(), 0);
    // A pause of 2 s instead of 32 s shows that the success reset the delay along with the
    // counter.
    failOnce(2.0f, "2");
}

TEST_F(AdsManagerTest, TheRewardRunsTheLastOfferedActionTwoFramesLaterAndCountsTheAdAfterTwoMore) {
    platform::Ref<AdsManager> ads = StartInitialised();
    rewarded->AnswerLoaded();
    driver.Step();
    ASSERT_TRUE(ads->IsRewardedAdReady());
    int first = 0;
    int second = 0;
    ASSERT_TRUE(ads->ShowRewardedAd([&] { ++first; }));
    // The SDK still says ready here; the later call replaces the stored action.
    rewarded->ready = true;
    ASSERT_TRUE(ads->ShowRewardedAd([&] { ++second; }));
    // Both calls reached the SDK, yet one action is stored, so the reward below can run just the
    // second.
    EXPECT_EQ(rewarded->shows.size(), 2u);

    rewarded->EarnReward();
    driver.Step();  // the frame that hands the reward to the manager
    driver.Step();
    EXPECT_EQ(second, 0) << "one frame after the reward";
    driver.Step();
    EXPECT_EQ(second, 1) << "two frames after the reward";
    EXPECT_EQ(first, 0);
    // Counted from EarnReward, the third step ran the action. The fourth must leave the saved
    // count alone and the fifth raises it.
    driver.Step();
    EXPECT_EQ(AdsCount(), 0);
    driver.Step();
    EXPECT_EQ(AdsCount(), 1);
    // A second reward event for the same show finds no action.
    rewarded->EarnReward();
    // Six steps outlast the five that the first reward needed from event to saved count, so a
    // repeated payment would have shown by now.
    driver.Step(6);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(AdsCount(), 1);
}

TEST_F(AdsManagerTest, NoVideoReadyKeepsNoActionSoALateRewardRunsNothing) {
    platform::Ref<AdsManager> ads = StartInitialised();
    int ran = 0;
    EXPECT_FALSE(ads->ShowRewardedAd([&] { ++ran; }));
    EXPECT_TRUE(rewarded->shows.empty());
    // Records a show the manager did not ask for, so that a reward can arrive while no action is
    // stored.
    rewarded->shows.push_back(Unit());
    rewarded->EarnReward();
    driver.Step(8);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(AdsCount(), 0);
}

TEST_F(AdsManagerTest, ClosedOrUnshownVideosPayNothingAndLoadTheNextAtOnce) {
    platform::Ref<AdsManager> ads = StartInitialised();
    rewarded->AnswerLoaded();
    driver.Step();
    int ran = 0;
    ASSERT_TRUE(ads->ShowRewardedAd([&] { ++ran; }));
    size_t loads = rewarded->loads.size();
    // Dismissed without EarnReward: the player closed the video early.
    rewarded->Dismiss();
    driver.Step();
    // The next load goes out on the very next frame, without the pause that follows a failed load.
    EXPECT_EQ(rewarded->loads.size(), loads + 1);
    rewarded->FailDisplay();
    // One step would do for the load; the other five leave time for a payment that must not come.
    driver.Step(6);
    EXPECT_EQ(rewarded->loads.size(), loads + 2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(AdsCount(), 0);
}

TEST_F(AdsManagerTest, TheAppOpenAdCountsForFourHoursFromItsArrival) {
    // The manual clock is installed before the manager starts, so the request, the arrival and the
    // expiry are all measured on it.
    platform::UtcClock::Manual clock(platform::UtcClock::FromUnixSeconds(1'700'000'000));
    platform::Ref<AdsManager> ads = StartInitialised();
    ASSERT_EQ(appOpen->requests, std::vector<std::string>{settings->APP_OPEN_AD_UNIT_ID});
    EXPECT_EQ(appOpen->orientation, platform::ScreenOrientation::Portrait);
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
    clock.AdvanceSeconds(60);
    appOpen->AnswerLoaded();
    driver.Step();
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    // Arrival was at 60 s, so this is 14459 s after the request and 14399 s after the arrival.
    // Counting from the request would have expired the ad already; the next second makes it 14400
    // s.
    clock.AdvanceSeconds(4 * 3600 - 1);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
}

TEST_F(AdsManagerTest, AFailedAppOpenAdIsLoggedWithItsReasonAndNeverRetried) {
    platform::Ref<AdsManager> ads = StartInitialised();
    LogCapture log;
    appOpen->AnswerError("No fill.");
    driver.Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to load the ad. (reason: No fill.)"));
    EXPECT_FALSE(ads->IsAppOpenAdAvailable());
    // Longer than the longest pause of the rewarded retries, so a retry on that schedule would
    // have shown up.
    driver.StepSeconds(40);
    EXPECT_EQ(appOpen->requests.size(), 1u);
}

TEST_F(AdsManagerTest, OneManagerPerRunKeptAcrossScenesAndASecondStartIsRefused) {
    platform::Ref<AdsManager> first = StartInitialised();
    // Objects in the persistent scene survive the change of scene below, and the manager with
    // them.
    EXPECT_EQ(&first->sceneObject().scene(), &driver.engine().PersistentScene());
    driver.engine().CreateScene("game");
    driver.Step();
    ASSERT_TRUE(first);
    EXPECT_EQ(AdsManager::I(), first);

    // Even once the first is gone, the run has had its start.
    first->sceneObject().Destroy();
    driver.Step();
    ASSERT_FALSE(first);
    LogCapture log;
    platform::Ref<AdsManager> second = StartManager();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AdsManager already started"));
    // The refusal is logged during the start; after one more frame the second component is gone as
    // well.
    driver.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(rewarded->initializeCalls, 1);
}

// The shipped provider, with its headless break presenter, behind the real manager.
class LocalProviderTest : public AdsManagerTest {
protected:
    platform::Ref<AdsManager> StartLocal() {
        platform::Ref<AdsManager> ads = StartManager();
        // UseFakes is not called here, so the service keeps its local provider. The extra 0.1 s
        // carries the run past the end of the first load, so its answer has arrived.
        driver.StepSeconds(settings->localProvider.loadSeconds + 0.1);
        return ads;
    }
    platform::IVideoBreakPresenter& Break() { return Service().BreakPresenter(); }
};

TEST_F(LocalProviderTest, ClosingTheBreakEarlyPaysNothingAndWatchingItToTheEndPaysOnce) {
    LogCapture log;
    platform::Ref<AdsManager> ads = StartLocal();
    ASSERT_TRUE(log.Contains(LogLevel::Information, "Rewarded ad loaded"));
    ASSERT_TRUE(ads->IsRewardedAdReady());
    EXPECT_TRUE(ads->IsAppOpenAdAvailable()) << "the local app-open ad comes at once";

    int ran = 0;
    ASSERT_TRUE(ads->ShowRewardedAd([&] { ++ran; }));
    EXPECT_TRUE(Break().IsPresenting());
    EXPECT_FALSE(ads->IsRewardedAdReady()) << "a shown video is used up";
    driver.StepSeconds(2.0);
    Break().Close();
    // Waits longer than a whole video, so a reward still pending from the closed break would have
    // come due.
    driver.StepSeconds(settings->localProvider.videoSeconds + 1.0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(AdsCount(), 0);

    log.Clear();
    driver.StepSeconds(settings->localProvider.loadSeconds);
    ASSERT_TRUE(ads->IsRewardedAdReady()) << "closing loads the next video";
    ASSERT_TRUE(ads->ShowRewardedAd([&] { ++ran; }));
    // Stops half a second before the end; the next step of 1.0 s passes it and leaves time for the
    // frames between reward and action.
    driver.StepSeconds(settings->localProvider.videoSeconds - 0.5);
    EXPECT_EQ(ran, 0);
    driver.StepSeconds(1.0);
    EXPECT_FALSE(Break().IsPresenting());
    EXPECT_EQ(ran, 1);
    driver.StepSeconds(settings->localProvider.videoSeconds * 2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(AdsCount(), 1);
}

TEST_F(LocalProviderTest, EveryLoadFailsWhenSetSoTheRetriesCanBeWatched) {
    // Changes a copy and swaps it in before the start, which leaves the loaded settings object as
    // it was.
    auto failing = std::make_shared<AdsSettings>(*settings);
    failing->localProvider.failEveryLoad = true;
    failing->localProvider.failErrorCode = "NETWORK_ERROR";
    settings = failing;
    LogCapture log;
    platform::Ref<AdsManager> ads = StartLocal();
    EXPECT_TRUE(log.Contains(LogLevel::Information,
                             "Load RewardedAd failed: NETWORK_ERROR\nRetrying in 2s..."));
    // The second attempt fails after the 2 s pause plus one load time. StartLocal already ran 0.1
    // s past the first failure, which gives this wait its margin.
    driver.StepSeconds(2.0 + settings->localProvider.loadSeconds);
    EXPECT_TRUE(log.Contains(LogLevel::Information,
                             "Load RewardedAd failed: NETWORK_ERROR\nRetrying in 4s..."));
    EXPECT_FALSE(ads->IsRewardedAdReady());
    int ran = 0;
    EXPECT_FALSE(ads->ShowRewardedAd([&] { ++ran; }));
    EXPECT_EQ(log.Count("Rewarded ad loaded"), 0u);
}

}  // namespace
