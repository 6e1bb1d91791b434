/*
 * Checks how tweens end: by a kill, by completion, with their target, from inside callbacks and
 * with the engine itself. Callbacks append names to the shared `trace`, so one comparison shows
 * both which callbacks ran and in what order. The handles stay in locals and are queried after the
 * tween is dead, because they must remain usable then. Time moves through `driver.Step`, so a
 * value such as 3.0 is a number of 0.1 s frames taken as a share of the duration.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/log/Log.h"

using platform::Ease;
using platform::LoopType;
using platform::Routine;
using platform::Tween;
using platform::Tweens;

namespace {

struct LifeFixture : tweentest::TweenFixture {
    // Setting both callbacks on one tween makes their order visible: completing gives "complete"
    // then "kill", while a plain kill gives "kill" alone.
    Tween Watched(platform::Transform& t, glm::vec3 to, float duration) {
        return Tweens::LocalMove(t, to, duration)
            .SetEase(Ease::Linear)
            .OnComplete(Note("complete"))
            .OnKill(Note("kill"));
    }
};

// The handle is taken by value, so the coroutine frame keeps its own copy across the suspension.
// The vector is taken by pointer and must outlive the routine. A lone "waiting" means the routine
// is still suspended at the co_await.
Routine WaitThenNote(Tween tween, std::vector<std::string>* trace) {
    trace->push_back("waiting");
    co_await tween.WaitForCompletion();
    trace->push_back("done");
}

}  // namespace

TEST_F(LifeFixture, KillStopsWhereItIsAndKillCompletingJumpsToTheEnd) {
    auto& a = Object("a").transform();
    auto& b = Object("b").transform();
    Tween stop = Tweens::LocalMove(a, {10, 0, 0}, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete(Note("a complete"))
                     .OnKill(Note("a kill"));
    Tween finish = Tweens::LocalMove(b, {10, 0, 0}, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnComplete(Note("b complete"))
                       .OnKill(Note("b kill"));
    driver.Step(3);
    stop.Kill();
    // The true argument finishes the tween before it dies: x goes from 3 to 10 and OnComplete runs
    // ahead of OnKill.
    finish.Kill(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 10.0f);
    EXPECT_FALSE(stop.IsComplete());
    EXPECT_TRUE(finish.IsComplete());
    driver.Step(10);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 3.0f);
    stop.Kill(true);  // dead already: nothing more happens
    finish.Complete();
    EXPECT_EQ(trace.size(), 3u);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 3.0f);
}

TEST_F(LifeFixture, CompletingAnUnstartedTweenStartsItFirstAndAnInfiniteOneEndsItsRound) {
    auto& t = Object().transform();
    t.SetLocalPosition({1, 0, 0});
    // No frame is stepped before Complete, so the whole 2 s delay is still ahead. The tween is
    // started all the same, which is why "start" comes first in the trace.
    Tween fresh = Watched(t, {5, 0, 0}, 1.0f).SetDelay(2.0f).OnStart(Note("start"));
    fresh.Complete();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 5.0f);

    trace.clear();
    float v = 0.0f;
    // An endless tween has no final end, so Complete finishes the round it is in. Frames 1 to 4
    // take v from 0 to 1 and frame 5 brings it back to 0.75; the end of that backward round is 0,
    // not 1.
    Tween forever = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.4f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnComplete(Note("complete"));
    driver.Step(5);  // a little into the second round, which runs back
    forever.Complete();
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(LifeFixture, ATweenDiesWithItsTargetWithoutCompleting) {
    auto& obj = Object("unit");
    auto& child = obj.CreateChild("part");
    Tween own = Watched(obj.transform(), {10, 0, 0}, 1.0f);
    Tween part = Watched(child.transform(), {10, 0, 0}, 1.0f);
    float v = 0.0f;
    // SetTarget below ties a tween of a plain float to this component, so the three tweens cover
    // the destroyed object, its child and a component on that child.
    auto& host = child.AddComponent<tweentest::Host>();
    Tween bound = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                      .SetTarget(host)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
    driver.Step(2);
    obj.Destroy();
    driver.Step();  // destroyed at the end of this frame; the tweens still ran in it
    EXPECT_TRUE(own.IsActive());
    // The targets went at the end of the last frame, so this frame's tween phase is the first that
    // can find them missing.
    driver.Step();
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(part.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FALSE(own.IsComplete());
    EXPECT_EQ(trace, (std::vector<std::string>{"kill", "kill", "kill"}));
    float frozen = v;
    driver.Step(10);
    EXPECT_EQ(v, frozen);
    EXPECT_EQ(system().ActiveCount(), 0u);
    bound.Complete();  // the target is gone: no jump to the end, no OnComplete
    EXPECT_EQ(v, frozen);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(LifeFixture, KillTweensOfFindsTweensAndSequencesOfThatTargetOnly) {
    auto& a = Object("a").transform();
    auto& b = Object("b").transform();
    Tween move = Tweens::LocalMove(a, {1, 1, 1}, 1.0f);
    Tween scale = Tweens::Scale(a, 2.0f, 1.0f).OnComplete(Note("scale complete"));
    platform::Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::MoveY(a, 3.0f, 1.0f));
    Tween other = Tweens::LocalMove(b, {1, 1, 1}, 1.0f);
    driver.Step();
    // The count is 3: move, scale and the sequence, which is found through the tween appended to
    // it and counts once. Move and the sequence both write a's y, ending at 1 and 3, so y = 3
    // below also needs the sequence to be finished after move.
    EXPECT_EQ(system().KillTweensOf(a.sceneObject(), true), 3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(a.LocalScale(), glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(a.Position().y, 3.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"scale complete"}));
    EXPECT_EQ(system().KillTweensOf(a.sceneObject()), 0);
}

TEST_F(LifeFixture, CallbacksMayKillAndMakeTweensWhileThePhaseRuns) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    Tween tb;
    Tween tc;
    Tween ta =
        Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .OnUpdate([&] {
                // The IsActive test lets this branch run once. In later frames a is still at least
                // 0.2, and without the test each of them would make another tween on c.
                if (a >= 0.2f && tb.IsActive()) {
                    tb.Kill();  // later in the list, killed before its turn
                    tc = Tweens::To<float>([&] { return c; }, [&](float v) { c = v; }, 1.0f, 0.5f)
                             .SetEase(Ease::Linear);
                }
            });
    // Made after ta, so ta's update comes first in the phase. In frame 2 it kills this tween
    // before b can go from 0.1 to 0.2.
    tb = Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)
             .SetEase(Ease::Linear)
             .OnKill(Note("b killed"));
    driver.Step(2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(b, 0.1f);  // moved in frame 1 only
    EXPECT_EQ(c, 0.0f);        // made in frame 2's tween phase: first moves in frame 3
    driver.Step();
    EXPECT_FLOAT_EQ(c, 0.2f);
    EXPECT_EQ(trace, (std::vector<std::string>{"b killed"}));

    // A tween that kills itself from its own update stops there.
    float d = 0.0f;
    Tween self;
    self = Tweens::To<float>([&] { return d; }, [&](float v) { d = v; }, 1.0f, 1.0f)
               .SetEase(Ease::Linear)
               .OnUpdate([&] { self.Kill(); })
               .OnComplete(Note("self complete"));
    driver.Step(3);
    EXPECT_FLOAT_EQ(d, 0.1f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(ta.IsActive());
    EXPECT_EQ(trace, (std::vector<std::string>{"b killed"}));
}

TEST_F(LifeFixture, ACompleteCallbackMayStartTheNextTweenOfAChain) {
    auto& t = Object().transform();
    Tween second;
    // The returned handle is dropped, yet the tween plays on. Its callback runs in frame 2, so the
    // second tween first moves in frame 3, where half the way from 1 to 3 gives 2.
    Tweens::LocalMoveX(t, 1.0f, 0.2f).OnComplete([&] {
        second = Tweens::LocalMoveX(t, 3.0f, 0.2f).SetEase(Ease::Linear);
    });
    driver.Step(2);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    driver.Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);  // started from where the first ended
    driver.Step();
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.0f);
}

TEST_F(LifeFixture, AThrowingCallbackIsLoggedAndTheTweenPlaysOn) {
    platform::LogCapture log;
    float v = 0.0f;
    Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.3f)
                  .OnUpdate([] { throw std::runtime_error("bad step"); })
                  .OnComplete(Note("complete"));
    // The third frame must still write the end value and call OnComplete although its update
    // throws like the two before it.
    driver.Step(3);
    EXPECT_EQ(log.Count("Exception in tween OnUpdate: bad step"), 3u);
    EXPECT_EQ(trace, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(v, 1.0f);
}

TEST_F(LifeFixture, WaitForCompletionResumesARoutineAfterTheEndOrAKill) {
    auto& host = Object("host").AddComponent<tweentest::Host>();
    auto& t = Object().transform();
    Tween done = Tweens::LocalMove(t, {1, 0, 0}, 0.3f);
    Tween killed = Tweens::Scale(t, 2.0f, 5.0f);
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> empty;
    host.StartRoutine(WaitThenNote(done, &first));
    host.StartRoutine(WaitThenNote(killed, &second));
    host.StartRoutine(WaitThenNote(Tween(), &empty));
    driver.Step(3);  // completes in frame 3's tween phase, after the routines ran
    EXPECT_EQ(first, (std::vector<std::string>{"waiting"}));
    EXPECT_EQ(empty, (std::vector<std::string>{"waiting", "done"}));
    driver.Step();
    EXPECT_EQ(first, (std::vector<std::string>{"waiting", "done"}));
    EXPECT_EQ(second, (std::vector<std::string>{"waiting"}));
    killed.Kill();
    driver.Step();
    EXPECT_EQ(second, (std::vector<std::string>{"waiting", "done"}));
}

TEST_F(LifeFixture, AnEmptyHandleDoesNothing) {
    Tween none;
    none.SetEase(Ease::InQuad).SetDelay(1.0f).SetLoops(3).OnComplete(Note("x"));
    none.Kill(true);
    none.Pause();
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsComplete());
    EXPECT_EQ(none.Elapsed(), 0.0f);
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifeFixture, DeadTweensLetGoOfWhatTheirCallbacksHeld) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    float v = 0.0f;
    Tween t = Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.2f)
                  .OnComplete([held] { (void)*held; });
    // The lambda's copy is now the last strong reference, so watch expires once the tween releases
    // its callbacks. Without this reset the local would keep the int alive.
    held.reset();
    driver.Step(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(watch.expired());  // the handle lives on; the callback's capture does not
}

TEST(TweenTeardownTest, AHandleThatOutlivesTheEngineIsDeadAndCallsNothing) {
    // Handle and counter are declared outside the inner scope because they must outlive the
    // driver. The tween is one frame into its 1 s when the engine is destroyed, and neither that
    // nor the later Kill(true) may run a callback.
    Tween kept;
    int calls = 0;
    {
        platform::HeadlessDriver driver(0.1);
        driver.engine().CreateScene("test");
        auto& t = driver.engine().CreateObject("thing").transform();
        kept = Tweens::LocalMove(t, {1, 0, 0}, 1.0f)
                   .OnComplete([&calls] { ++calls; })
                   .OnKill([&calls] { ++calls; });
        driver.Step();
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    EXPECT_EQ(calls, 0);
}
