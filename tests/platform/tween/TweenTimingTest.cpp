/*
 * Checks on which frame a tween starts, moves and ends, under delays, pauses, time scaling and
 * long frames. Most tests drive one float from its current value to 10 and read the shared
 * counters for updates and completions afterwards. Whole frames are stepped, so the expected value
 * is the share of the duration that has passed, times the distance. The tests also fix the order
 * within a frame: component updates come before the tween phase.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

using platform::Ease;
using platform::LoopType;
using platform::Tween;
using platform::Tweens;

namespace {

struct TimingFixture : tweentest::TweenFixture {
    // The end of 10 makes the linear value easy to read: after 0.3 s of a 1 s tween that began at
    // 0 it is 3.
    Tween Count(float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 10.0f,
                                 duration)
            .SetEase(Ease::Linear)
            .OnUpdate([this] { ++updates; })
            .OnComplete([this] { ++completes; });
    }
    float value = 0.0f;
    int updates = 0;
    int completes = 0;
};

}  // namespace

TEST_F(TimingFixture, EndsOnTheFrameItsDurationIsReachedAndCompletesOnce) {
    // 0.3 s and 1.0 s are not exact in binary; they must still end on frames 3 and 10.
    struct Case {
        float duration;
        int frames;
    };
    // 0.25 s is not a whole number of frames: after frame 2 only 0.2 s have passed, so the tween
    // ends on frame 3. The 0.05 s left over must not push the value beyond 10.
    for (Case c : {Case{1.0f, 10}, Case{0.3f, 3}, Case{0.25f, 3}, Case{0.7f, 7}}) {
        SCOPED_TRACE(c.duration);
        value = 0.0f;
        updates = completes = 0;
        Tween t = Count(c.duration);
        driver.Step(c.frames - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completes, 0);
        EXPECT_LT(value, 10.0f);
        driver.Step();
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(updates, c.frames);
        driver.Step(3);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(updates, c.frames);
    }
}

TEST_F(TimingFixture, ATweenMadeDuringAFrameFirstMovesInTheNextFramesTweenPhase) {
    struct Maker : platform::Component {
        std::function<void()> make;
        void OnUpdate() override {
            if (make) {
                make();
                // Clearing the function makes it fire once; otherwise each later frame would make
                // another tween on the same value.
                make = nullptr;
            }
        }
    };
    Tween t;
    auto& maker = Object().AddComponent<Maker>();
    maker.make = [&] { t = Count(0.5f); };
    driver.Step();  // made in this frame's update: no move yet
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(updates, 0);
    driver.Step();
    EXPECT_FLOAT_EQ(value, 2.0f);  // one frame of 0.1 s out of 0.5 s
    driver.Step(4);
    EXPECT_EQ(completes, 1);
}

TEST_F(TimingFixture, ToTweenReadsItsStartValueWhenItStartsAfterItsDelay) {
    Tween t = Count(0.2f).SetDelay(0.3f).OnStart(Note("start"));
    driver.Step(2);
    // This tells a start value read at the start from one read at creation: half way is 7 when
    // counted from 4, but would be 5 from 0.
    value = 4.0f;  // changed by someone else while the tween waits
    driver.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_FLOAT_EQ(value, 4.0f);  // started at the end of its delay, not moved yet
    EXPECT_EQ(t.Elapsed(), 0.0f);
    driver.Step();
    EXPECT_FLOAT_EQ(value, 7.0f);  // half way from 4 to 10
    driver.Step();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(TimingFixture, DelayedTweenLeavesItsTargetAloneUntilTheDelayEnds) {
    Count(0.5f).SetDelay(1.0f);
    value = 3.0f;
    // The delay ends on frame 10, where the tween reads 3 as its start and writes the same 3 back.
    // That evaluation still counts as one update.
    driver.Step(10);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(updates, 1);  // the start frame evaluates at 0
    driver.Step(5);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TimingFixture, ScaledTweensStandStillAtTimeScaleZeroAndRealTimeTweensRunOn) {
    float real = 0.0f;
    Tween scaled = Count(0.5f);
    Tween unscaled = Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f)
                         .SetEase(Ease::Linear)
                         .SetUpdate(true);
    driver.SetTimeScale(0.0f);
    driver.Step(3);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.6f);
    driver.Step(2);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(scaled.IsActive());
    driver.SetTimeScale(0.5f);
    // Two frames at half speed give 2 * 0.05 s, a fifth of the 0.5 s duration. The five frames at
    // scale zero have added nothing.
    driver.Step(2);  // 0.1 s of scaled time
    EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(TimingFixture, ScaledTimeFollowsTheEnginesCappedDeltaAndRealTimeDoesNot) {
    float real = 0.0f;
    Count(2.0f);
    Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 10.0f, 2.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // From one 1 s frame the scaled tween gets 1/3 s of its 2 s, about 1.667 of 10, while the
    // real-time tween gets the full second and reaches 5.
    driver.StepFrame(1.0);  // a hitch: the scaled clock takes at most 1/3 s of it
    EXPECT_NEAR(value, 10.0f * (1.0f / 3.0f) / 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(real, 5.0f);
}

TEST_F(TimingFixture, PauseHoldsTheTweenAndPlayGoesOnWhereItStood) {
    Tween t = Count(1.0f);
    driver.Step(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    driver.Step(5);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsActive());
    t.Play();
    driver.Step(7);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TimingFixture, ElapsedAndDurationCountRoundsAndIgnoreTheDelay) {
    Tween t = Count(0.4f).SetDelay(0.2f).SetLoops(3, LoopType::Restart);
    EXPECT_FLOAT_EQ(t.Duration(), 0.4f);
    EXPECT_FLOAT_EQ(t.Duration(true), 1.2f);
    // Seven frames make 0.7 s; less the 0.2 s delay that leaves 0.5 s, which is one full round of
    // 0.4 s and 0.1 s of the second.
    driver.Step(7);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Tween forever = Count(0.4f).SetLoops(-1);
    EXPECT_TRUE(std::isinf(forever.Duration(true)));
}

TEST_F(TimingFixture, ZeroLengthTweenEndsOnItsFirstFrameEvenWhenAskedToLoopForEver) {
    // The zero length wins over the endless loop count: the total is 0 rather than infinite, and
    // the tween completes once at its end value.
    Tween t = Count(0.0f).SetLoops(-1, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(t.Duration(true), 0.0f);
    driver.Step();
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}
