/*
 * Checks how a sequence lays tweens and callbacks on one timeline and plays them as a unit. Each
 * test builds the timeline, advances it in frames of 0.1 unless it sets another frame time, and
 * compares the values or the trace of notes in the order they were made. Building comes before the
 * first frame, since a sequence that has begun takes nothing more. Loops, easing, killing and the
 * loss of a target act on the sequence as a whole.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/log/Log.h"

using platform::Ease;
using platform::LoopType;
using platform::Sequence;
using platform::Tween;
using platform::Tweens;

namespace {

struct SequenceFixture : tweentest::TweenFixture {
    // A linear tween of `v` to `to` that notes its start and completion.
    Tween Step(float& v, float to, float duration, const std::string& name) {
        // The getter and setter hold `v` by reference, so the float has to outlive the tween.
        return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " end"));
    }
};

}  // namespace

TEST_F(SequenceFixture, AppendJoinInsertAndCallbacksRunInTimeOrder) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    Sequence seq = Tweens::NewSequence();
    // Join starts together with the last appended tween, not after it, and Insert takes a time
    // from the start of the sequence. The interval follows the end of b at 0.4, which gives 0.5.
    seq.Append(Step(a, 1.0f, 0.2f, "a"))           // 0.0 .. 0.2
        .AppendCallback(Note("call 0.2"))          // 0.2
        .Append(Step(b, 1.0f, 0.2f, "b"))          // 0.2 .. 0.4
        .Join(Step(c, 1.0f, 0.1f, "c"))            // 0.2 .. 0.3
        .Insert(0.1f, Step(d, 1.0f, 0.1f, "d"))    // 0.1 .. 0.2
        .InsertCallback(0.35f, Note("call 0.35"))  // 0.35
        .AppendInterval(0.1f);                     // ends at 0.5
    seq.OnComplete(Note("seq end"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);

    driver.Step();  // 0.1
    EXPECT_EQ(trace, (std::vector<std::string>{"a start", "d start"}));
    EXPECT_FLOAT_EQ(a, 0.5f);
    // d begins exactly at this frame's time, so it has started but no time has passed for it.
    EXPECT_EQ(d, 0.0f);
    trace.clear();
    driver.Step();  // 0.2: a and d end, the callback, b and c start
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a end", "d end", "call 0.2", "b start", "c start"}));
    trace.clear();
    driver.Step(2);  // 0.4
    // The notes of two frames: c ends in the one at 0.3, while the callback at 0.35 and the end of
    // b at 0.4 share the next and still come in time order.
    EXPECT_EQ(trace, (std::vector<std::string>{"c end", "call 0.35", "b end"}));
    EXPECT_EQ(b, 1.0f);
    trace.clear();
    driver.Step();  // 0.5: the interval is over
    EXPECT_EQ(trace, (std::vector<std::string>{"seq end"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, TweensOfOneValueChainFromWhereThePreviousEnded) {
    // As the coin flights do: to a waypoint, then on to the counter.
    auto& coin = Object("coin").transform();
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(coin, {2, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::Move(coin, {2, 4, 0}, 0.2f).SetEase(Ease::Linear));
    // The first move uses 0.2 of the 0.3. The remaining 0.1 is half of the second, so y is 2 of 4
    // and x already stands at 2.
    driver.SetFrameTime(0.3);  // one frame crosses from the first into the second
    driver.Step();
    EXPECT_NEAR(coin.Position().x, 2.0f, 1e-5);
    EXPECT_NEAR(coin.Position().y, 2.0f, 1e-5);
    driver.Step();
    // The second frame reaches 0.6, past the end at 0.4, and must land exactly on the target.
    EXPECT_EQ(coin.Position(), glm::vec3(2, 4, 0));
}

TEST_F(SequenceFixture, RestartLoopsPutTheContentBackAndRunCallbacksEachRound) {
    auto& t = Object().transform();
    int calls = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(t, 3.0f, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { ++calls; });
    int steps = 0;
    seq.SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        driver.Step();
        xs.push_back(t.LocalPosition().x);
    }
    // A round takes 0.4, or four frames: the first move goes 0 to 1, the second 1 to 3. The 0.5 in
    // the fifth frame shows that x was put back to 0 before the new round.
    const std::vector<float> want = {0.5f, 1, 2, 3, 0.5f, 1, 2, 3, 0.5f, 1, 2, 3};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(xs[i], want[i], 1e-5) << "frame " << i + 1;
    }
    // A callback at time 0 also runs in the first round, so three rounds make three calls.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceFixture, YoyoSequencePlaysBackAndFiresEachCallbackOncePerCrossing) {
    auto& t = Object().transform();
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback(Note("mid"))
        .Append(Tweens::LocalMoveX(t, 3.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback(Note("end"));
    seq.SetLoops(2, LoopType::Yoyo);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        driver.Step();
        xs.push_back(t.LocalPosition().x);
    }
    // Four frames forward and four back. The way back retraces the same values and ends at the 0
    // where x began.
    const std::vector<float> want = {0.5f, 1, 2, 3, 2, 1, 0.5f, 0};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(xs[i], want[i], 1e-5) << "frame " << i + 1;
    }
    // "mid" is crossed once in each direction. "end" lies on the turning point and is noted once,
    // not once for each side.
    EXPECT_EQ(trace, (std::vector<std::string>{"mid", "end", "mid"}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceFixture, PrependIntervalDelaysEverythingPlacedSoFar) {
    float a = 0.0f;
    Sequence seq = Tweens::NewSequence();
    // The 0.3 in front moves the tween to 0.3 .. 0.5 and the callback to 0.5.
    seq.Append(Step(a, 1.0f, 0.2f, "a")).AppendCallback(Note("after a")).PrependInterval(0.3f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    driver.Step(3);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a start"}));  // reached at 0.3, not moved yet
    driver.Step(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a start", "a end", "after a"}));
}

TEST_F(SequenceFixture, ASequenceDiesWithTheTargetOfAnyTweenInIt) {
    auto& ball = Object("ball");
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::Scale(ball.transform(), 1.0f, 0.3f))
        .Append(Tweens::Move(ball.transform(), {0, 0, 10}, 1.0f));
    seq.OnComplete(Note("complete")).OnKill(Note("kill"));
    // At 0.4 the scaling is over and the move is running, so the target is lost in the middle of
    // the sequence.
    driver.Step(4);
    ball.Destroy();
    driver.Step(2);
    EXPECT_FALSE(seq.IsActive());
    // Losing the target ends the sequence without completing it.
    EXPECT_EQ(trace, (std::vector<std::string>{"kill"}));
}

TEST_F(SequenceFixture, KillingTheSequenceKillsItsTweensAndCompletingItFinishesThem) {
    float a = 0.0f;
    float b = 0.0f;
    Tween ta = Step(a, 1.0f, 1.0f, "a").OnKill(Note("a kill"));
    Tween tb = Step(b, 1.0f, 1.0f, "b").OnKill(Note("b kill"));
    Sequence seq = Tweens::NewSequence();
    seq.Append(ta).Append(tb);
    driver.Step(3);
    // Drops "a start", so the trace holds only what Kill brings about.
    trace.clear();
    // At 0.3 b has not been reached. Completing therefore has to start and finish it inside this
    // call, and the kill notes follow only when both tweens have ended.
    seq.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a end", "b start", "b end", "a kill", "b kill"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
}

TEST_F(SequenceFixture, PlacingIsRefusedOnceATweenOrTheSequenceHasBegun) {
    platform::LogCapture log;
    float a = 0.0f;
    float b = 0.0f;
    Tween early = Step(a, 1.0f, 1.0f, "a");
    driver.Step();  // `early` has begun on its own
    Sequence seq = Tweens::NewSequence();
    seq.Append(early);
    // The refused tween takes up no time, so the sequence stays empty.
    EXPECT_EQ(seq.Duration(), 0.0f);
    EXPECT_TRUE(early.IsActive());
    driver.Step();
    EXPECT_TRUE(early.IsActive());
    EXPECT_FLOAT_EQ(a, 0.2f);              // still playing on its own
    seq.Append(Step(b, 1.0f, 1.0f, "b"));  // the sequence has begun too
    EXPECT_EQ(log.Count("cannot join"), 1u);
    EXPECT_EQ(log.Count("Sequence.Append ignored"), 1u);
    // This tween has not begun, so the new sequence accepts it, and from then on only the sequence
    // may end it.
    Tween inside = Step(b, 1.0f, 1.0f, "inside");
    Sequence other = Tweens::NewSequence();
    other.Append(inside);
    inside.Kill();  // the sequence owns it now
    EXPECT_EQ(log.Count("Kill of a tween inside a sequence ignored"), 1u);
    EXPECT_TRUE(inside.IsActive());
}

TEST_F(SequenceFixture, TheSequencesOwnEaseBendsTheWholeTimeline) {
    float a = 0.0f;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Step(a, 1.0f, 1.0f, "a"));
    seq.SetEase(Ease::InQuad);
    // Half of the time is 0.5^2 = 0.25 of the timeline under InQuad. The tween inside is linear,
    // so it shows that 0.25 unchanged.
    driver.Step(5);
    EXPECT_NEAR(a, 0.25f, 1e-5);
}
