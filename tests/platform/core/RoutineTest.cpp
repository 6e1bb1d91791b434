/*
 * Runs coroutines on a component inside a headless engine whose frames last 0.1 s of virtual time,
 * and judges them by the strings they push into a shared trace. Starting a routine runs its body
 * to the first wait within the call; after that, driver.Step() resumes the routines whose wait is
 * over, so a test can tell in which frame a string must appear. The tests go through the kinds of
 * wait, nesting, exceptions, and the ways a routine is cut short: by its handle, with all others,
 * or along with its host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

using namespace platform;

namespace {

struct Host : Component {};

// The order of the members matters: host is set by MakeHost(), which already uses driver, so
// driver must be declared before it. As trace comes before driver, it is also destroyed after the
// engine and the routines that point to it.
struct Fixture : ::testing::Test {
    Fixture() : host(MakeHost()) {}
    Host& MakeHost() {
        driver.engine().CreateScene("test");
        return driver.engine().CreateObject("host").AddComponent<Host>();
    }
    std::vector<std::string> trace;
    HeadlessDriver driver{0.1};
    Host& host;
};

Routine Steps(std::vector<std::string>* trace) {
    trace->push_back("a");
    co_await NextFrame{};
    trace->push_back("b");
    co_await NextFrame{};
    trace->push_back("c");
}

Routine WaitScaled(std::vector<std::string>* trace, double s) {
    co_await WaitSeconds{s};
    trace->push_back("scaled");
}

Routine WaitReal(std::vector<std::string>* trace, double s) {
    co_await WaitRealSeconds{s};
    trace->push_back("real");
}

Routine WaitPhysics(std::vector<std::string>* trace, int steps) {
    for (int i = 0; i < steps; ++i) {
        co_await NextPhysicsStep{};
        trace->push_back("step");
    }
}

Routine Child(std::vector<std::string>* trace) {
    trace->push_back("child start");
    co_await NextFrame{};
    trace->push_back("child end");
}

Routine Parent(std::vector<std::string>* trace) {
    trace->push_back("parent start");
    co_await Child(trace);
    trace->push_back("parent end");
}

// Throws only after a wait, so the exception arises while the engine resumes the routine and not
// inside the StartRoutine call.
Routine Throwing(std::vector<std::string>* trace) {
    trace->push_back("before");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine CatchesChild(std::vector<std::string>* trace) {
    try {
        co_await Throwing(trace);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
}

// Nests depth + 1 coroutines, with a single wait at the innermost one. When that wait ends, every
// level finishes in turn within the same frame.
Routine Deep(std::vector<std::string>* trace, int depth) {
    if (depth == 0) {
        co_await NextFrame{};
        trace->push_back("bottom");
        co_return;
    }
    co_await Deep(trace, depth - 1);
}

}  // namespace

TEST_F(Fixture, StartRunsToTheFirstWaitInsideTheCall) {
    auto h = host.StartRoutine(Steps(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(h.IsRunning());
    driver.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    driver.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(h.IsRunning());
}

// At scale 0 the scaled clock does not move, so ten more frames add nothing for the scaled wait.
// Its 0.3 s are made up only by the last three frames, after the scale is back at 1.
TEST_F(Fixture, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
    host.StartRoutine(WaitScaled(&trace, 0.3));
    host.StartRoutine(WaitReal(&trace, 0.3));
    driver.SetTimeScale(0.0f);
    driver.Step(2);
    EXPECT_TRUE(trace.empty());
    driver.Step(1);  // 0.3 s of real time
    EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
    driver.Step(10);
    EXPECT_EQ(trace.size(), 1u);
    driver.SetTimeScale(1.0f);
    driver.Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Fixture, ScaledWaitEndsOnTheFirstFrameAtOrAfterTheDeadline) {
    host.StartRoutine(WaitScaled(&trace, 1.0));
    // Adding 0.1 ten times in doubles gives 0.9999999999999999, so a clock that drifts like that,
    // compared strictly with 1.0, would end the wait one frame late.
    driver.Step(9);
    EXPECT_TRUE(trace.empty());
    driver.Step(1);  // exactly 1.0 s on the virtual clock
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Fixture, PhysicsStepWaitsFollowTheFixedStep) {
    // 0.1 s frames carry five fixed steps of 0.02 s each.
    host.StartRoutine(WaitPhysics(&trace, 7));
    // The seven waits take five steps from the first frame and the remaining two from the second.
    // The routine then ends, so the other three steps of that frame add nothing.
    driver.Step();
    EXPECT_EQ(trace.size(), 5u);
    driver.Step();
    EXPECT_EQ(trace.size(), 7u);
}

TEST_F(Fixture, WaitUntilTestsItsConditionEachFrame) {
    bool open = false;
    auto cond = [&open] { return open; };
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine
    // copies its parameters into its own frame while captures stay in the lambda object, which a
    // routine could outlive.
    auto body = [](std::vector<std::string>* t, std::function<bool()> c) -> Routine {
        co_await WaitUntil{c};
        t->push_back("open");
    };
    host.StartRoutine(body(&trace, cond));
    driver.Step(3);
    EXPECT_TRUE(trace.empty());
    // The condition holds a reference to open, so the change is seen at the next test of it, one
    // frame later.
    open = true;
    driver.Step();
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(Fixture, NestedRoutineRunsAtOnceAndResumesItsParentWhenDone) {
    host.StartRoutine(Parent(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    driver.Step();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

// With 5001 coroutines inside each other, starting and finishing them by ordinary nested calls
// would pile up thousands of stack frames. The test passes only if control is handed from one
// coroutine to the next without that.
TEST_F(Fixture, DeepNestingDoesNotGrowTheStack) {
    host.StartRoutine(Deep(&trace, 5000));
    driver.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"bottom"}));
}

TEST_F(Fixture, ChildExceptionComesOutOfTheParentsAwait) {
    host.StartRoutine(CatchesChild(&trace));
    driver.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "caught boom"}));
}

// The other routine is started after the one that throws, so its "b" and "c" show that the frame
// goes on past the exception. The log line names the host's type and the message.
TEST_F(Fixture, ThrowingRoutineAbandonsOnlyItself) {
    LogCapture log;
    host.StartRoutine(Throwing(&trace));
    auto other = host.StartRoutine(Steps(&trace));
    driver.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "a", "b", "c"}));
    EXPECT_EQ(log.Count("Routine on Host stopped by an exception: boom"), 1u);
    EXPECT_FALSE(other.IsRunning());
}

TEST_F(Fixture, StopByHandleAndStopAll) {
    auto a = host.StartRoutine(Steps(&trace));
    host.StartRoutine(WaitScaled(&trace, 0.1));
    host.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    driver.Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "scaled"}));

    // Both routines have run to their first wait before they are stopped. The second is waiting
    // inside its child, so the count of zero shows that stopping a parent takes the nested routine
    // with it.
    trace.clear();
    host.StartRoutine(Steps(&trace));
    host.StartRoutine(Parent(&trace));
    host.StopAllRoutines();
    driver.Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "parent start", "child start"}));
    EXPECT_EQ(driver.engine().routines().RunningCount(), 0u);
}

TEST_F(Fixture, RoutinesStopWhenTheHostIsDisabledDeactivatedOrDestroyed) {
    auto ticking = [](std::vector<std::string>* t) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t->push_back("tick");
        }
    };
    // A destroyed host is still present until the end of its frame; its routines end then.
    struct Case {
        std::function<void(Host&)> act;
        size_t ticksInThatFrame;
    };
    // Disabling or deactivating ends the routine at once, hence 0 ticks. Destroy only marks the
    // object or component, so the routine is resumed once more before the frame's end removes it,
    // hence 1.
    std::vector<Case> cases{
        {[](Host& h) { h.SetEnabled(false); }, 0},
        {[](Host& h) { h.sceneObject().SetActive(false); }, 0},
        {[](Host& h) { h.sceneObject().Destroy(); }, 1},
        {[](Host& h) { h.Destroy(); }, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Host& h = driver.engine().CreateObject("h").AddComponent<Host>();
        std::vector<std::string> t;
        auto handle = h.StartRoutine(ticking(&t));
        // The first tick proves the routine was running; it is cleared so that only ticks after
        // the act are counted.
        driver.Step();
        t.clear();
        cases[i].act(h);
        driver.Step(4);
        EXPECT_EQ(t.size(), cases[i].ticksInThatFrame);
        // By now the host may be gone, so only the handle is asked, never h. A handle must stay
        // usable after its routine and host have ended.
        EXPECT_FALSE(handle.IsRunning());
    }
}

// A coroutine cannot be destroyed while its own body is executing, so a stop that comes from
// inside has to wait until the body suspends again.
TEST_F(Fixture, RoutineStoppingItsOwnHostEndsCleanly) {
    auto body = [](Host* h, std::vector<std::string>* t) -> Routine {
        co_await NextFrame{};
        h->sceneObject().SetActive(false);
        t->push_back("after deactivate");  // still runs to the next wait
        co_await NextFrame{};
        t->push_back("never");
    };
    host.StartRoutine(body(&host, &trace));
    driver.Step(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after deactivate"}));
}

TEST_F(Fixture, InactiveHostCannotStartARoutine) {
    LogCapture log;
    host.sceneObject().SetActive(false);
    // The empty trace also shows that calling Steps() merely creates the routine: its "a" is
    // pushed only once StartRoutine runs it.
    auto h = host.StartRoutine(Steps(&trace));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}
