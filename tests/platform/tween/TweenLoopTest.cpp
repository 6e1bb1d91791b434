#include <gtest/gtest.h>

#include "TweenFixture.h"

using platform::Ease;
using platform::LoopType;
using platform::Tween;
using platform::Tweens;

namespace {

struct LoopFixture : tweentest::TweenFixture {
    // 0 -> 1 over 0.4 s, linear; `samples` holds the value after each frame.
    Tween Make(int loops, LoopType type) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, 1.0f,
                                 0.4f)
            .SetEase(Ease::Linear)
            .SetLoops(loops, type)
            .OnStepComplete([this] { ++steps; })
            .OnComplete([this] { ++completes; });
    }
    std::vector<float> Run(int frames) {
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            driver.Step();
            samples.push_back(value);
        }
        return samples;
    }
    float value = 0.0f;
    int steps = 0;
    int completes = 0;
};

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-5) << "frame " << i + 1;
    }
}

}  // namespace

TEST_F(LoopFixture, RestartYoyoAndIncrementalRoundsAndTheirStepCounts) {
    struct Case {
        LoopType type;
        std::vector<float> samples;  // 3 rounds of 4 frames
    };
    const Case cases[] = {
        {LoopType::Restart,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {LoopType::Incremental,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0.0f;
        steps = completes = 0;
        Tween t = Make(3, c.type);
        std::vector<float> got = Run(12);
        ExpectSamples(got, c.samples);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        Run(2);
        EXPECT_EQ(steps, 3);
    }
}

TEST_F(LoopFixture, InfiniteYoyoRunsUntilKilledAndNeverCompletes) {
    Tween t = Make(-1, LoopType::Yoyo);
    std::vector<float> got = Run(40);  // ten rounds
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(got[35], 1.0f, 1e-5);  // the ninth round runs forward
    EXPECT_NEAR(got[39], 0.0f, 1e-5);  // the tenth runs back
    t.Kill();
    Run(4);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completes, 0);
}

TEST_F(LoopFixture, ALongFrameEndsEveryRoundItPasses) {
    Make(5, LoopType::Restart);
    driver.SetFrameTime(0.3);  // within the engine's cap of 1/3 s
    driver.Step(3);            // 0.9 s: two rounds done
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(value, 0.25f, 1e-5);
    driver.Step(4);  // 2.1 s: past the fifth round's end at 2.0 s
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(LoopFixture, YoyoRoundBackPlaysTheForwardCurveInReverse) {
    // Out-quad forward: 0.4375 after a quarter; back: the same curve mirrored in time.
    Tween t = Make(2, LoopType::Yoyo).SetEase(Ease::OutQuad);
    std::vector<float> got = Run(8);
    EXPECT_NEAR(got[0], 0.4375f, 1e-5);
    EXPECT_NEAR(got[4], 0.9375f, 1e-5);  // a quarter into the way back = three quarters forward
    EXPECT_NEAR(got[6], 0.4375f, 1e-5);
    EXPECT_EQ(got[7], 0.0f);
    EXPECT_TRUE(t.IsComplete());
}
