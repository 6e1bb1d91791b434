/*
 * Checks the timer helpers that run a callback on a host component, either once after a delay or
 * repeatedly with an optional completion. Nothing waits on real time: a headless driver steps
 * frames of fixed length, and the callbacks append entries such as "a@10" to a log that is
 * compared with the expected one. A call that leaves nothing to wait for returns no handle, except
 * in the repeat cases where the table says otherwise.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ExtensionMethods.h"
#include "platform/core/HeadlessDriver.h"

using Corvane::ExtensionMethods;
using namespace platform;

namespace {

struct Host : Component {};

// Quarter-second frames (under the clock's 1/3 s hitch cap) keep run times readable.
struct TimedFixture : ::testing::Test {
    TimedFixture() {
        driver.engine().CreateScene("t");
        host = &driver.engine().CreateObject("host").AddComponent<Host>();
    }
    // The whole seconds (of the virtual clock) at which `a` and `done` ran.
    std::vector<std::string> log;
    HeadlessDriver driver{0.25};
    Host* host = nullptr;
    std::function<void()> a = [this] { log.push_back("a@" + Now()); };
    std::function<void()> done = [this] { log.push_back("done@" + Now()); };
    // Truncates to tenths of a second, so 1.0 s on the clock gives "10" and 1.5 s gives "15".
    std::string Now() { return std::to_string(static_cast<int>(driver.time().time() * 10)); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TimedFixture, DelayRejectsAndRunsAtOnceAsDocumented) {
    EXPECT_FALSE(ExtensionMethods::Delay(*host, 0.0f, a).has_value());
    EXPECT_EQ(log, (Log{"a@0"}));
    EXPECT_FALSE(ExtensionMethods::Delay(*host, -1.0f, a).has_value());
    EXPECT_FALSE(ExtensionMethods::Delay(*host, 1.0f, nullptr).has_value());
    // An inactive host refuses even a zero delay, which ran at once a few lines earlier.
    host->sceneObject().SetActive(false);
    EXPECT_FALSE(ExtensionMethods::Delay(*host, 0.0f, a).has_value());
    // Four quarter-second frames make a full second, enough for a wrongly queued call to show in
    // the log.
    driver.Step(4);
    EXPECT_EQ(log, (Log{"a@0"}));
}

TEST_F(TimedFixture, DelayFollowsScaledOrRealTime) {
    driver.SetFrameTime(0.1);
    // A scale of zero stops the scaled clock while frames go on, so only the real-time delay can
    // end.
    driver.SetTimeScale(0.0f);
    auto scaled = ExtensionMethods::Delay(*host, 0.3f, a);
    int realRuns = 0;
    ExtensionMethods::Delay(
        *host, 0.3f, [&] { ++realRuns; }, true);
    ASSERT_TRUE(scaled.has_value());
    // As a float, 0.3 is slightly above three steps of 0.1, so the delay ends on the fourth frame.
    driver.Step(3);  // 0.3 s is just short of 0.3f seconds
    EXPECT_EQ(realRuns, 0);
    driver.Step(1);
    EXPECT_EQ(realRuns, 1);
    driver.Step(20);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scaled->IsRunning());
    driver.SetTimeScale(1.0f);
    driver.Step(4);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimedFixture, RepeatTable) {
    struct Case {
        const char* name;
        float period;
        // Zero completes at once without doOnStart but repeats without end with it; -1 also means
        // endless.
        int count;
        bool withDone;
        // The first run happens inside the call and counts towards the total, so three runs fall
        // at 0, 10 and 20 instead of 10, 20 and 30.
        bool doOnStart;
        // False when the period is zero or negative, even if the runs were carried out. A single
        // run done at once still gives a handle.
        bool expectHandle;
        // The log right after the call returns, before a frame is stepped.
        Log insideCall;
        Log afterThreeSeconds;
    };
    // Times are tenths of a second of the virtual clock.
    std::vector<Case> cases{
        {"three runs", 1.0f, 3, true, false, true, {}, {"a@10", "a@20", "a@30", "done@30"}},
        {"three runs, first at once",
         1.0f,
         3,
         true,
         true,
         true,
         {"a@0"},
         {"a@0", "a@10", "a@20", "done@20"}},
        {"one run at once", 1.0f, 1, true, true, true, {"a@0", "done@0"}, {"a@0", "done@0"}},
        {"count zero", 1.0f, 0, true, false, true, {"done@0"}, {"done@0"}},
        {"count zero at once means endless",
         1.0f,
         0,
         true,
         true,
         true,
         {"a@0"},
         {"a@0", "a@10", "a@20", "a@30"}},
        {"no period",
         0.0f,
         4,
         true,
         false,
         false,
         {"a@0", "a@0", "a@0", "a@0", "done@0"},
         {"a@0", "a@0", "a@0", "a@0", "done@0"}},
        {"no period, no count", 0.0f, 0, true, false, false, {}, {}},
        {"negative period", -1.0f, 3, true, false, false, {}, {}},
        {"endless without done", 1.0f, -1, false, false, true, {}, {"a@10", "a@20", "a@30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver of its own for each case starts the clock at zero, so expected times don't
        // depend on the cases before.
        HeadlessDriver d{0.25};
        d.engine().CreateScene("t");
        Host& h = d.engine().CreateObject("h").AddComponent<Host>();
        Log out;
        auto now = [&d] { return std::to_string(static_cast<int>(d.time().time() * 10)); };
        auto act = [&] { out.push_back("a@" + now()); };
        std::function<void()> fin = nullptr;
        if (c.withDone) {
            fin = [&] { out.push_back("done@" + now()); };
        }
        auto handle =
            ExtensionMethods::DoActionEveryTime(h, c.period, c.count, act, fin, c.doOnStart);
        EXPECT_EQ(handle.has_value(), c.expectHandle);
        EXPECT_EQ(out, c.insideCall);
        d.Step(12);
        EXPECT_EQ(out, c.afterThreeSeconds);
    }
}

TEST_F(TimedFixture, DisposeBetweenRunsStopsTheRestAndTheCompletion) {
    auto handle = ExtensionMethods::DoActionEveryTime(*host, 1.0f, 3, a, done);
    ASSERT_TRUE(handle.has_value());
    driver.Step(6);  // 1.5 s
    EXPECT_EQ(log, (Log{"a@10"}));
    handle->Dispose();
    // Five more seconds cover the times of both remaining runs, so neither they nor the completion
    // were merely late.
    driver.Step(20);
    EXPECT_EQ(log, (Log{"a@10"}));
    handle->Dispose();  // a second dispose does nothing
}

TEST_F(TimedFixture, OverloadsForwardTheirDefaults) {
    // The action-and-completion form repeats without end, like the action-only form.
    auto h1 = ExtensionMethods::DoActionEveryTime(*host, 1.0f, a, done);
    driver.Step(16);
    EXPECT_EQ(log, (Log{"a@10", "a@20", "a@30", "a@40"}));
    h1->Dispose();
    log.clear();
    // The clock already stands at 4 s, so the two runs fall at 50 and 60.
    auto h2 = ExtensionMethods::DoActionEveryTime(*host, 1.0f, 2, a);
    driver.Step(16);
    EXPECT_EQ(log, (Log{"a@50", "a@60"}));
    EXPECT_FALSE(h2->IsRunning());
}
