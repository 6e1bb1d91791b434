/*
 * Checks the easing curves first as plain functions of progress and then through running tweens.
 * The direct tests compare values at the ends, the middle and mirrored points, and look curves up
 * by name. The tween tests advance frames to half of the duration, where the curves used differ
 * enough for the value to tell which one was applied.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"

using platform::Ease;

namespace {

struct EaseCase {
    Ease ease;
    // Expected value at progress 0.5. InQuint gives 0.5^5 = 0.03125 and OutQuart 1 - 0.5^4 =
    // 0.9375; InBack dips below 0 and OutBack rises above 1 by the same amount.
    double atHalf;
};

}  // namespace

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5},
        {Ease::InQuad, 0.25},
        {Ease::OutQuad, 0.75},
        {Ease::InOutQuad, 0.5},
        {Ease::InCubic, 0.125},
        {Ease::OutCubic, 0.875},
        {Ease::OutQuart, 0.9375},
        {Ease::InQuint, 0.03125},
        {Ease::InSine, 1.0 - 0.70710678},
        {Ease::OutSine, 0.70710678},
        {Ease::InExpo, 1.0 / 32.0},
        {Ease::OutExpo, 1.0 - 1.0 / 32.0},
        {Ease::InCirc, 1.0 - 0.86602540},
        {Ease::OutBounce, 0.765625},
        {Ease::InBounce, 0.234375},
        {Ease::InBack, -0.0876975},
        {Ease::OutBack, 1.0876975},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(platform::EaseName(c.ease)));
        EXPECT_DOUBLE_EQ(platform::EaseValue(c.ease, 0.0), 0.0);
        EXPECT_DOUBLE_EQ(platform::EaseValue(c.ease, 1.0), 1.0);
        // The sine and circle constants in the table are rounded to eight decimals, so the middle
        // is compared with a tolerance.
        EXPECT_NEAR(platform::EaseValue(c.ease, 0.5), c.atHalf, 1e-6);
    }
}

TEST(EaseTest, EveryCurveIsExactAtTheEndsAndSymmetricOnesCrossAtHalf) {
    // Walks the enum by number, which needs values without gaps from 0 to InOutBounce. A curve
    // added after that one is not visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        std::string name(platform::EaseName(ease));
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::EaseValue(ease, 0.0), 0.0);
        EXPECT_EQ(platform::EaseValue(ease, 1.0), 1.0);
        // Progress outside 0..1 is clamped, so a late frame never overshoots the end.
        EXPECT_EQ(platform::EaseValue(ease, 1.5), 1.0);
        EXPECT_EQ(platform::EaseValue(ease, -0.5), 0.0);
        // Picks the symmetric curves by their name, so a new one has to begin with InOut to be
        // checked here.
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(platform::EaseValue(ease, 0.5), 0.5, 1e-9);
        }
        EXPECT_EQ(platform::EaseFromName(name), ease);
    }
    // Lookup by name is case-sensitive: OutQuad is known, outquad is not.
    EXPECT_FALSE(platform::EaseFromName("outquad").has_value());
    EXPECT_FALSE(platform::EaseFromName("").has_value());
}

TEST(EaseTest, ElasticCurvesOvershootAndInOutIsMirrored) {
    double peak = 0.0;
    for (int i = 1; i < 100; ++i) {
        peak = std::max(peak, platform::EaseValue(Ease::OutElastic, i / 100.0));
    }
    // The curve has to swing more than a fifth past its end value on the way.
    EXPECT_GT(peak, 1.2);
    for (double t : {0.1, 0.25, 0.4}) {
        // A mirrored curve gives f(t) = 1 - f(1 - t). For InOutCubic at 0.25 that is 4 * 0.25^3 =
        // 0.0625, against 0.9375 at 0.75.
        EXPECT_NEAR(platform::EaseValue(Ease::InOutCubic, t),
                    1.0 - platform::EaseValue(Ease::InOutCubic, 1.0 - t), 1e-12);
        EXPECT_NEAR(platform::EaseValue(Ease::InBounce, t),
                    1.0 - platform::EaseValue(Ease::OutBounce, 1.0 - t), 1e-12);
    }
}

using EaseSystemTest = tweentest::TweenFixture;

TEST_F(EaseSystemTest, DefaultEaseIsOutQuadAndSettableByNameOrOnTheSystem) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    platform::Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
    platform::Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)
        .SetEase("InQuad");
    // Comes after `a` was created: the new default applies to `c` but must not reach back to `a`,
    // which ends at OutQuad's 1 - 0.5^2 = 0.75.
    system().SetDefaultEase(Ease::Linear);
    platform::Tweens::To<float>([&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f);
    driver.Step(5);  // half way
    EXPECT_NEAR(a, 0.75f, 1e-6);
    EXPECT_NEAR(b, 0.25f, 1e-6);
    EXPECT_NEAR(c, 0.5f, 1e-6);
}

TEST_F(EaseSystemTest, UnknownEaseNameIsLoggedAndTheEaseKept) {
    platform::LogCapture log;
    float a = 0.0f;
    // Linear is set first so the result can tell the cases apart: 0.5 if it is kept, 0.75 if the
    // bad name fell back to the default OutQuad.
    platform::Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetEase("Wobbly");
    driver.Step(5);
    EXPECT_NEAR(a, 0.5f, 1e-6);
    EXPECT_EQ(log.Count("Unknown ease \"Wobbly\""), 1u);
}
