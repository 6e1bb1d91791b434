/*
 * Checks the static helpers of `Utils`, from number text and angles to routines, scene objects and
 * the internet time request. The plain helpers run through tables of input and expected result.
 * The others run on a headless driver whose frames are stepped by hand, so a test can say on which
 * frame something ends. The time tests add a local HTTP server and read the answer from
 * `Utils::internetTimeResult`. That result, the server URL and the poll wait are static state
 * shared between tests, so the fixture puts the URL back and sets the wait to zero afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Utils.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/http/LocalHttpServer.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"

using Corvane::Utils;
using platform::Component;
using platform::HeadlessDriver;
using platform::LogCapture;
using platform::LogLevel;
using platform::NextFrame;
using platform::Ref;
using platform::Routine;
using platform::RoutineHandle;
using platform::SceneObject;
using test::LocalHttpServer;

namespace {

// Has no behaviour of its own: routines need a component to run on, and they end when its object
// is destroyed.
struct Host : Component {};

// The engine inside `driver` owns the host object, so `host` is a plain pointer that must not be
// used after the object is destroyed.
struct UtilsSceneTest : ::testing::Test {
    UtilsSceneTest() {
        driver.engine().CreateScene("test");
        host = &driver.engine().CreateObject("host").AddComponent<Host>();
    }
    HeadlessDriver driver{0.1};
    Host* host = nullptr;
};

// Writes to the trace when it starts and again `frames` frames later. `name` is taken by value so
// that the coroutine keeps its own copy across the waits; `trace` is a pointer and must outlive
// the routine.
Routine Frames(std::vector<std::string>* trace, std::string name, int frames) {
    trace->push_back(name + " start");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    trace->push_back(name + " end");
}

}  // namespace

// Numbers under 10000 in size are written in full, and a larger unit starts at ten thousand of the
// one before: 1500000 is still "1500K" and 10000000 is the first "10M". Digits are cut, not
// rounded, so 999999 gives "999K". The last row matters because the smallest int64_t has no
// positive counterpart, so its sign can't simply be flipped in that type.
TEST(UtilsTest, NumberToKMB) {
    struct Case {
        int64_t number;
        const char* text;
    };
    const Case cases[] = {
        {9999, "9999"},
        {10000, "10K"},
        {12345, "12K"},
        {999999, "999K"},
        {1500000, "1500K"},
        {10000000, "10M"},
        {-25000, "-25K"},
        {-9999, "-9999"},
        {0, "0"},
        {9999999999, "9B"},  // rounds up to 1e10 in single precision
        {10000000000, "10B"},
        {12345678901234, "12T"},
        {std::numeric_limits<int64_t>::max(), "9223372T"},
        {std::numeric_limits<int64_t>::min(), "-9223372T"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::NumberToKMB(c.number), c.text) << c.number;
    }
}

// The result lies in [0, 360): full turns in either direction give 0, and -370 becomes 350 after
// two turns are added.
TEST(UtilsTest, Clamp0360) {
    struct Case {
        float angle;
        float clamped;
    };
    const Case cases[] = {
        {370, 10}, {360, 0}, {-10, 350}, {0, 0}, {720, 0}, {-720, 0}, {359.5f, 359.5f}, {-370, 350},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Utils::Clamp0360(c.angle), c.clamped) << c.angle;
    }
}

// With x to the right and y up, (0, 1) turned by 90 degrees lands on (-1, 0).
TEST(UtilsTest, RotateVector2TurnsCounterClockwise) {
    struct Case {
        glm::vec2 v;
        float degrees;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{1, 0}, 90, {0, 1}},
        {{0, 1}, 90, {-1, 0}},
        {{1, 0}, -90, {0, -1}},
        {{2, 3}, 180, {-2, -3}},
        {{1, 0}, 45, {0.70710678f, 0.70710678f}},
    };
    for (const Case& c : cases) {
        glm::vec2 r = Utils::RotateVector2(c.v, c.degrees);
        // An absolute tolerance is needed because the cosine of 90 degrees is not exactly zero in
        // floating point, and a relative comparison with 0 would fail on the tiny remainder.
        EXPECT_NEAR(r.x, c.expected.x, 1e-6) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-6) << c.degrees;
    }
}

// One axis out of range is enough: (1, 4.001) has a good x but lies above the top edge at 4. Both
// corners themselves count as inside.
TEST(UtilsTest, OutsideCountsTheBorderAsInside) {
    const glm::vec2 bl{-1, -2};
    const glm::vec2 tr{3, 4};
    struct Case {
        glm::vec2 point;
        bool outside;
    };
    const Case cases[] = {
        {{0, 0}, false},      {{1, 4}, false},      {{1, -2}, false},    {{-1, 1}, false},
        {{3, 1}, false},      {{3, 4}, false},      {{-1, -2}, false},   {{1, 4.001f}, true},
        {{1, -2.001f}, true}, {{-1.001f, 1}, true}, {{3.001f, 1}, true}, {{10, 10}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Outside(c.point, bl, tr), c.outside) << c.point.x << "," << c.point.y;
    }
}

TEST(UtilsTest, ResizeGrowsWithCopiesAndShrinksFromTheEnd) {
    std::vector<int> list{1, 2, 3};
    Utils::Resize(list, 5, 7);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 7, 7}));
    EXPECT_GE(list.capacity(), 5u);
    // The fill value is used for new elements only, so an unchanged size leaves the 7s alone
    // although 9 is passed.
    Utils::Resize(list, 5, 9);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 7, 7}));
    Utils::Resize(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    // Without a fill value the new elements are value-initialised, which is 0 for int.
    Utils::Resize(list, 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 0, 0}));
    Utils::Resize(list, 0);
    EXPECT_TRUE(list.empty());
    // A negative count has to be caught before it becomes a size_t, where it would be a huge size
    // and give std::length_error instead.
    EXPECT_THROW(Utils::Resize(list, -1), std::out_of_range);

    // A shared object is appended as the same object each time.
    auto shared = std::make_shared<int>(5);
    std::vector<std::shared_ptr<int>> refs;
    Utils::Resize(refs, 3, shared);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0], shared);
    EXPECT_EQ(refs[2], shared);
}

TEST(UtilsTest, IsNullOrEmpty) {
    std::vector<int> empty;
    std::vector<int> one{1};
    // The element type is spelled out because it can't be deduced from nullptr.
    EXPECT_TRUE(Utils::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(Utils::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Utils::IsNullOrEmpty(&one));
    EXPECT_TRUE(Utils::IsNullOrEmpty(empty));
    EXPECT_FALSE(Utils::IsNullOrEmpty(one));
}

// The three routines need 1, 3 and 2 frames, so they end in the order a, c, b, which differs from
// the order in the list. That shows the wait depends on the slowest one and not on the last one
// listed.
TEST_F(UtilsSceneTest, WaitAllStartsEveryRoutineAtOnceAndEndsWithTheLast) {
    std::vector<std::string> trace;
    std::vector<Routine> routines;
    routines.push_back(Frames(&trace, "a", 1));
    routines.push_back(Frames(&trace, "b", 3));
    routines.push_back(Frames(&trace, "c", 2));
    // The children are started by this call itself. Each has run up to its first wait before the
    // combined routine is handed to the host.
    Routine all = Utils::WaitAll(*host, std::move(routines));
    EXPECT_EQ(trace, (std::vector<std::string>{"a start", "b start", "c start"}));

    RoutineHandle waiting = host->StartRoutine(std::move(all));
    driver.Step(2);
    EXPECT_EQ(trace.back(), "c end");
    EXPECT_TRUE(waiting.IsRunning());  // "b" still runs
    driver.Step();
    EXPECT_EQ(trace.back(), "b end");
    // One more frame lets the combined routine notice that "b" has ended.
    driver.Step();
    EXPECT_FALSE(waiting.IsRunning());
}

// No frame is stepped here: with nothing to wait for, the routine must finish inside StartRoutine.
TEST_F(UtilsSceneTest, WaitAllOfNothingEndsAtOnce) {
    RoutineHandle waiting = host->StartRoutine(Utils::WaitAll(*host, {}));
    EXPECT_FALSE(waiting.IsRunning());
}

// A `Ref` turns false once its object is gone, so it can be tested after the destruction where a
// plain pointer could not. The grandchild must go along with its parent "b".
TEST_F(UtilsSceneTest, DestroyAllChildrenTakesEffectAtTheEndOfTheFrame) {
    SceneObject& parent = driver.engine().CreateObject("parent");
    Ref<SceneObject> a = parent.CreateChild("a").ref();
    Ref<SceneObject> b = parent.CreateChild("b").ref();
    Ref<SceneObject> grandchild = b->CreateChild("grandchild").ref();

    Utils::DestroyAllChildren(parent);
    EXPECT_EQ(parent.ChildCount(), 2u);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);

    driver.Step();
    EXPECT_EQ(parent.ChildCount(), 0u);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(parent.ref());
}

namespace {

// Runs GetTimeFromInternet against a local server. Each frame may wait briefly for the
// worker, so a bounded number of frames covers the request without any sleep.
struct UtilsInternetTimeTest : UtilsSceneTest {
    static constexpr int MAX_FRAMES = 400;  // 400 frames of at most 50 ms each

    // The wait lets a frame pause until the worker has news. Without it the stepped frames could
    // run out before the server has answered.
    UtilsInternetTimeTest() { Utils::SetTimeFetchPollWait(std::chrono::milliseconds(50)); }
    ~UtilsInternetTimeTest() override {
        Utils::SetTimeFetchPollWait(std::chrono::milliseconds(0));
        Utils::SetTimeServerUrl(savedUrl);
    }

    // Whether the routine ended within the frame bound.
    bool Fetch(const std::string& url) {
        Utils::SetTimeServerUrl(url);
        // Any value other than 0 would do; it makes the reset visible, which happens before the
        // routine first suspends.
        Utils::internetTimeResult = 42;
        RoutineHandle handle = host->StartRoutine(Utils::GetTimeFromInternet());
        // Cleared at once, before the worker answers.
        EXPECT_EQ(Utils::internetTimeResult, 0);
        for (int i = 0; i < MAX_FRAMES && handle.IsRunning(); ++i) {
            driver.Step();
        }
        // False means that the frame bound ran out, about 20 seconds at worst.
        return !handle.IsRunning();
    }

    // Counts error lines containing `fragment`. One line may match several fragments, so a test
    // can look for the method's name and the cause separately.
    size_t Errors(const std::string& fragment) const {
        size_t n = 0;
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.level == LogLevel::Error && line.message.find(fragment) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    // Initialised before the constructor body and before a test can change the URL, so it holds
    // the value to restore.
    std::string savedUrl = Utils::TimeServerUrl();
    LogCapture log;
};

}  // namespace

// The time comes from the header and not the body. A tick is 100 ns, hence the factor of ten
// million ticks per second.
TEST_F(UtilsInternetTimeTest, ReadsTheDateHeaderAsUtcTicks) {
    LocalHttpServer server({LocalHttpServer::Response(
        "200 OK", "Date: Tue, 15 Aug 2023 13:45:30 GMT\r\n", "<html></html>")});
    ASSERT_TRUE(Fetch(server.Url()));
    // 2023-08-15 13:45:30 UTC is 1692107130 s after the Unix epoch.
    EXPECT_EQ(Utils::internetTimeResult,
              platform::UtcClock::UNIX_EPOCH_TICKS + 1692107130LL * 10'000'000LL);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Whatever goes wrong, the result stays at the 0 set at the start and the failure is logged
// exactly once with its cause. The last case carries a valid date, which must still be ignored
// because of the status 500.
TEST_F(UtilsInternetTimeTest, FailuresLeaveTheMinimumAndLogAnError) {
    struct Case {
        const char* name;
        std::optional<std::string> response;  // none: a refused connection
        const char* logged;
    };
    const Case cases[] = {
        {"refused", std::nullopt, "failed"},
        {"malformed date",
         LocalHttpServer::Response("200 OK", "Date: 15 Aug 2023 13:45:30 GMT\r\n", ""),
         "15 Aug 2023"},
        {"no date", LocalHttpServer::Response("200 OK", "X-Other: 1\r\n", ""), "\"date\""},
        {"error status",
         LocalHttpServer::Response("500 Internal Server Error",
                                   "Date: Tue, 15 Aug 2023 13:45:30 GMT\r\n", ""),
         "HTTP 500"},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::optional<LocalHttpServer> server;
        std::string url = test::RefusedUrl();
        if (c.response) {
            // The server lives for one pass of the loop and answers one request. An empty entry in
            // this list would mean a server that stays silent, unlike the refused case, which has
            // no server at all.
            server.emplace(std::vector<std::optional<std::string>>{*c.response});
            url = server->Url();
        }
        ASSERT_TRUE(Fetch(url)) << c.name;
        EXPECT_EQ(Utils::internetTimeResult, 0) << c.name;
        EXPECT_EQ(Errors("GetTimeFromInternet"), 1u) << c.name;
        EXPECT_EQ(Errors(c.logged), 1u) << c.name;
    }
}

TEST_F(UtilsInternetTimeTest, DestroyingTheHostCancelsTheRequestAndKeepsTheMinimum) {
    // The server takes the request and never answers.
    LocalHttpServer server({std::nullopt});
    Utils::SetTimeServerUrl(server.Url());
    Utils::internetTimeResult = 42;
    RoutineHandle handle = host->StartRoutine(Utils::GetTimeFromInternet());
    // The request has to be under way before the host goes; otherwise the test might cancel a
    // worker that has not connected yet.
    ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));

    // Destruction takes effect at the end of the frame, so a step must follow.
    host->sceneObject().Destroy();
    driver.Step();  // the routine goes with its host, cancelling and joining the worker

    EXPECT_FALSE(handle.IsRunning());
    // The worker was cancelled, not left to wait for the server to give up.
    EXPECT_TRUE(server.WaitForClientsLeft(1, std::chrono::seconds(10)));
    EXPECT_EQ(Utils::internetTimeResult, 0);
    // Cancelling is not a failure and must not be logged as one.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
