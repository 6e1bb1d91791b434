/*
 * Checks that ad answers reach the game through a queue emptied on the main thread when a frame is
 * stepped. A provider that answers from its own threads shows the hand-over, a break presenter
 * built on the same queue shows that an old timer cannot end a newer break, and a throwing
 * callback shows that the rest of the queue still runs. Callbacks are posted first and take effect
 * at the driver's next step.
 */
#include "platform/ads/AdService.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/RealTimeBreakPresenter.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

namespace {

// An SDK that answers every load from a thread of its own, as phone SDKs do.
class WorkerThreadProvider final : public platform::IRewardedAdProvider {
public:
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    // The thread is joined before returning, so the callback really runs elsewhere and yet is
    // finished when the call ends. That keeps the test free of timing.
    void InitializeSdk(std::function<void()> onInitialized) override {
        std::thread([onInitialized] { onInitialized(); }).join();
    }
    void SetRewardedAdEvents(platform::RewardedAdEvents e) override { events = std::move(e); }
    // Each load fails with TIMEOUT. The events must have been set before: calling an empty
    // std::function throws, and an exception leaving a std::thread ends the process.
    void LoadRewardedAd(const std::string& adUnitId) override {
        std::thread([this, adUnitId] { events.onLoadFailed(adUnitId, "TIMEOUT"); }).join();
    }
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}

    platform::RewardedAdEvents events;
};

TEST(AdServiceTest, AnswersFromAnotherThreadReachTheGameOnTheMainThreadAtTheNextFrame) {
    platform::HeadlessDriver driver;
    platform::AdService& service = platform::AdService::Of(driver.engine());
    service.UseRewardedProvider(std::make_shared<WorkerThreadProvider>());
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> initialised;
    std::vector<std::pair<std::string, std::thread::id>> failures;
    service.SetSdkInitializedHandler([&] { initialised.push_back(std::this_thread::get_id()); });
    service.InitializeSdk();
    platform::RewardedAdEvents events;
    events.onLoadFailed = [&](const std::string& unit, const std::string& code) {
        failures.emplace_back(unit + " " + code, std::this_thread::get_id());
    };
    service.SetRewardedAdEvents(std::move(events));
    service.LoadRewardedAd("0123456789abcdef");
    // The worker threads have already finished here, so empty lists prove that the answers are
    // held back, not merely late.
    EXPECT_TRUE(initialised.empty());
    EXPECT_TRUE(failures.empty());
    driver.Step();
    ASSERT_EQ(initialised.size(), 1u);
    EXPECT_EQ(initialised[0], main);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, "0123456789abcdef TIMEOUT");
    EXPECT_EQ(failures[0].second, main);
}

TEST(AdServiceTest, ABreakClosedEarlyAndShownAgainRunsItsFullLength) {
    platform::HeadlessDriver driver(0.1);
    platform::RealTimeBreakPresenter presenter(platform::AdService::Of(driver.engine()).Queue());
    std::vector<bool> ends;
    presenter.Present(5.0f, [&](bool watched) { ends.push_back(watched); });
    driver.StepSeconds(1.0);
    presenter.Close();
    presenter.Close();
    // Closing early reports false, and the second Close must add nothing.
    ASSERT_EQ(ends, std::vector<bool>{false});
    presenter.Present(5.0f, [&](bool watched) { ends.push_back(watched); });
    // The second break starts at 1.0 s, so this reaches 5.5 s, past the 5.0 s at which the first
    // break would have ended. Another 0.6 s makes 5.1 s for the second one, just over its length.
    driver.StepSeconds(4.5);
    EXPECT_TRUE(presenter.IsPresenting()) << "the first break's timer must not end the second";
    driver.StepSeconds(0.6);
    EXPECT_FALSE(presenter.IsPresenting());
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST(AdServiceTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    platform::HeadlessDriver driver;
    platform::AdCallbackQueue& queue = platform::AdService::Of(driver.engine()).Queue();
    platform::LogCapture log;
    int ran = 0;
    // The throwing callback is posted first on purpose: the counter behind it only rises if the
    // queue carries on after the exception.
    queue.Post([] { throw std::runtime_error("bad answer"); });
    queue.Post([&] { ++ran; });
    driver.Step();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Ad service callback failed: bad answer"));
}

}  // namespace
