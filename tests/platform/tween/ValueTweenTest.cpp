/*
 * Checks what tweens write for each kind of value: integers, vectors, colours, single axes,
 * rotations and vibrations. Start and end values are chosen so that the middle of a tween differs
 * from what a wrong rule would give, such as the long way round or a lost fraction. The tests step
 * part of the way, compare, then step to the end, where many demand an exact match. The last two
 * tests build vibration paths directly, without an engine, and examine their keys.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.h"
#include "platform/core/Transform.h"
#include "platform/tween/VibrationPath.h"

using platform::Ease;
using platform::LoopType;
using platform::Tween;
using platform::Tweens;

using ValueFixture = tweentest::TweenFixture;

TEST_F(ValueFixture, CoinCounterOf64BitValuesRoundsToNearestAndLandsOnTheEnd) {
    // Amounts past 2^31, as late levels pay.
    struct Case {
        int64_t from;
        int64_t to;
        int64_t atTenth;  // after 1 of 10 frames, linear
    };
    // A tenth of the way gives 59, 9.5, 1.5 and 3,000,000,002.5, and the halves go up to 10, 2 and
    // ...003. Floats near 3,000,000,000 lie 256 apart, so the last case would lose its whole
    // distance of 25 if the amounts passed through a float.
    for (Case c : {Case{10, 500, 59}, Case{10, 5, 10}, Case{0, 15, 2},
                   Case{3'000'000'000, 3'000'000'025, 3'000'000'003}}) {
        std::vector<int64_t> shown;
        Tween t =
            Tweens::FromTo<int64_t>([&](int64_t v) { shown.push_back(v); }, c.from, c.to, 1.0f)
                .SetEase(Ease::Linear);
        driver.Step(10);
        ASSERT_EQ(shown.size(), 10u);
        EXPECT_EQ(shown.front(), c.atTenth);
        EXPECT_EQ(shown.back(), c.to);
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST_F(ValueFixture, Int64ToTweenReadsTheCounterAndDefaultEaseIsOutQuad) {
    int64_t coins = 100;
    Tweens::To<int64_t>([&] { return coins; }, [&](int64_t v) { coins = v; }, 200, 1.0f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, so the counter has gained 75 of its 100.
    driver.Step(5);
    EXPECT_EQ(coins, 175);  // out-quad: three quarters at half time
    driver.Step(5);
    EXPECT_EQ(coins, 200);
}

TEST_F(ValueFixture, FromWritesTheStartAtOnceAndTweensBackToTheCurrentValue) {
    glm::vec2 size(300, 40);
    // The value the getter returns now, (300, 40), becomes the end, so it has to be read before
    // the start is written over it. After 2 of 5 frames x is 300 * 0.4 = 120.
    Tweens::From<glm::vec2>([&] { return size; }, [&](glm::vec2 v) { size = v; }, glm::vec2(0, 40),
                            0.5f)
        .SetEase(Ease::Linear);
    EXPECT_EQ(size, glm::vec2(0, 40));
    driver.Step(2);
    EXPECT_NEAR(size.x, 120.0f, 1e-4);
    driver.Step(3);
    EXPECT_EQ(size, glm::vec2(300, 40));
}

TEST_F(ValueFixture, RelativeEndCountsFromTheStartValue) {
    auto& t = Object().transform();
    t.SetLocalPosition({1, 2, 3});
    Tweens::LocalMove(t, {0, 0, 0.5f}, 0.2f).SetRelative();
    driver.Step(2);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3.5f));
}

TEST_F(ValueFixture, ColourAndFadeTweenAnyTargetThroughAccessors) {
    struct Label : platform::Component {
        glm::vec4 color{1, 1, 1, 0};
    };
    auto& toast = Object("toast").AddComponent<Label>();
    auto& icon = Object("icon").AddComponent<Label>();
    auto accessors = [](Label& l) {
        // Both closures refer to the component itself and hold no copy of it, so they may be
        // called just as long as it exists.
        return std::pair([&l] { return l.color; }, [&l](glm::vec4 c) { l.color = c; });
    };
    auto [getToast, setToast] = accessors(toast);
    auto [getIcon, setIcon] = accessors(icon);
    Tween fade = Tweens::Fade(toast, getToast, setToast, 1.0f, 0.4f).SetEase(Ease::Linear);
    Tweens::Color(icon, getIcon, setIcon, glm::vec4(0, 0.5f, 1, 1), 0.4f).SetEase(Ease::Linear);
    driver.Step();
    // A fade that kept the whole colour from its start would write red back to 1 in the next
    // frame. It has to read the current colour and replace the alpha.
    toast.color.r = 0.3f;  // someone else recolours the toast meanwhile
    driver.Step();
    // The fade writes alpha alone; the colour tween all four channels.
    EXPECT_EQ(toast.color, glm::vec4(0.3f, 1, 1, 0.5f));
    EXPECT_EQ(icon.color, glm::vec4(0.5f, 0.75f, 1, 0.5f));
    driver.Step(2);
    EXPECT_FLOAT_EQ(toast.color.a, 1.0f);
    EXPECT_EQ(icon.color, glm::vec4(0, 0.5f, 1, 1));

    // Bound to the component: destroying it ends the fade before its accessors are used.
    Tween out = Tweens::Fade(toast, getToast, setToast, 0.0f, 1.0f).OnComplete(Note("out"));
    driver.Step();
    toast.Destroy();
    driver.Step(3);
    EXPECT_FALSE(out.IsActive());
    EXPECT_TRUE(trace.empty());
}

TEST_F(ValueFixture, AxisMovesWriteOneAxisSoTheyCombine) {
    auto& parent = Object("parent");
    parent.transform().SetPosition({10, 0, 0});
    auto& child = parent.CreateChild("child").transform();
    // The parent stands at x = 10, so world x 12 is local x 2. If one of these tweens wrote a
    // whole position, it would undo what the others had written in the same frame.
    Tweens::MoveX(child, 12.0f, 0.2f);  // world x
    Tweens::LocalMoveY(child, 5.0f, 0.2f);
    Tweens::LocalMoveZ(child, -1.0f, 0.2f);
    driver.Step(2);
    EXPECT_EQ(child.Position(), glm::vec3(12, 5, -1));
    EXPECT_EQ(child.LocalPosition(), glm::vec3(2, 5, -1));
}

TEST_F(ValueFixture, RotateTurnsTheShortWayToTheEulerAngles) {
    auto& cam = Object("camera").transform();
    cam.SetEulerAngles({0, 350, 0});
    Tweens::Rotate(cam, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    driver.Step(5);
    // Half way the short way is 0 (through 360), not 180.
    glm::vec3 e = cam.EulerAngles();
    // The angle may come back just above 0 or just below 360; taking the smaller distance accepts
    // both, while the long way round would give 180.
    EXPECT_NEAR(std::min(e.y, 360.0f - e.y), 0.0f, 1e-2);
    driver.Step(5);
    EXPECT_NEAR(cam.EulerAngles().y, 10.0f, 1e-3);

    auto& part = Object("part").transform();
    Tweens::LocalRotateQuaternion(part, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)),
                                  0.2f);
    Tweens::Scale(part, 0.5f, 0.2f);
    driver.Step(2);
    EXPECT_NEAR(part.LocalEulerAngles().z, 90.0f, 1e-3);
    EXPECT_EQ(part.LocalScale(), glm::vec3(0.5f));
}

TEST_F(ValueFixture, IncrementalRotationKeepsTurning) {
    auto& t = Object().transform();
    Tweens::LocalRotate(t, {0, 90, 0}, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // Each round starts from the end of the one before: 90, 180, 270. With plain restarts the
    // angle would end at 90.
    driver.Step(6);
    EXPECT_NEAR(t.LocalEulerAngles().y, 270.0f, 1e-2);
}

TEST_F(ValueFixture, PunchesAndShakesStayWithinTheirStrengthAndEndWhereTheyStarted) {
    auto& t = Object().transform();
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    float maxOffset = 0.0f;
    float maxAngle = 0.0f;
    Tweens::ShakePosition(t, 1.0f, 0.5f, 10, 90.0f).SetEase(Ease::Linear).OnUpdate([&] {
        glm::vec3 d = t.LocalPosition() - glm::vec3(1, 1, 1);
        // The strength limits each axis by itself, so the largest single component is recorded and
        // not the length of the offset.
        maxOffset = std::max({maxOffset, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    });
    Tweens::ShakeRotation(t, 1.0f, glm::vec3(0, 0, 90), 10, 90.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            glm::vec3 e = t.LocalEulerAngles();
            maxAngle = std::max(maxAngle, std::min(e.z, 360.0f - e.z));
            EXPECT_NEAR(std::min(e.x, 360.0f - e.x), 0.0f, 1e-2);  // the z axis alone
        });
    Tweens::PunchScale(t, glm::vec3(0.5f), 0.6f, 10, 1.0f);
    driver.SetFrameTime(0.05);
    // Eight frames of 0.05 s reach 0.4 s, while all three tweens are still running. The twelve
    // that follow reach 1.0 s, the end of the longest, so the start pose can then be checked. The
    // lower bounds below keep the test from passing when nothing moves at all.
    driver.Step(8);
    EXPECT_GT(maxOffset, 0.1f);
    EXPECT_LE(maxOffset, 0.5f + 1e-5f);
    EXPECT_GT(maxAngle, 10.0f);
    EXPECT_LE(maxAngle, 90.0f + 1e-2f);
    driver.Step(12);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 1, 1));
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
    EXPECT_NEAR(t.LocalEulerAngles().z, 0.0f, 1e-3);
}

TEST(VibrationPathTest, PunchSwingsOutFirstAndDecaysAndElasticityLimitsTheSwingBack) {
    auto full = platform::VibrationPath::Punch({0, 1, 0}, 0.5f, 10, 1.0f);
    ASSERT_EQ(full.Keys().size(), 6u);  // 5 swings: 10 a second for 0.5 s
    EXPECT_EQ(full.Keys().front(), glm::vec3(0));
    EXPECT_EQ(full.Keys().back(), glm::vec3(0));
    EXPECT_FLOAT_EQ(full.Keys()[1].y, 1.0f);
    EXPECT_LT(full.Keys()[2].y, 0.0f);
    // The loop compares keys 2 to 4 with the key before each. The last key is left out because it
    // is the return to zero, checked above.
    for (size_t k = 2; k + 1 < full.Keys().size(); ++k) {
        EXPECT_LT(std::abs(full.Keys()[k].y), std::abs(full.Keys()[k - 1].y));
    }
    auto stiff = platform::VibrationPath::Punch({0, 1, 0}, 0.5f, 10, 0.0f);
    // With an elasticity of 0 there is no swing to the negative side, whereas the full path above
    // has one at key 2.
    for (const glm::vec3& key : stiff.Keys()) {
        EXPECT_GE(key.y, 0.0f);
    }
    EXPECT_FLOAT_EQ(full.At(0.1).y, 0.5f);  // half way to the first key
}

TEST(VibrationPathTest, ShakeWithoutRandomnessBouncesBetweenOppositeSides) {
    platform::Random random(42);
    auto path = platform::VibrationPath::Shake({1, 1, 1}, 1.0f, 8, 0.0f, false, random);
    ASSERT_EQ(path.Keys().size(), 9u);
    // Key 0 is skipped because it has no opposite partner, and the last key is left out too. For
    // keys 1 to 7, two neighbours on opposite sides at equal distance add up to zero, and with
    // each length near 1 the swings don't fade.
    for (size_t k = 2; k + 1 < path.Keys().size(); ++k) {
        glm::vec3 a = path.Keys()[k - 1];
        glm::vec3 b = path.Keys()[k];
        EXPECT_NEAR(glm::length(a + b), 0.0f, 1e-4) << k;  // straight across
        EXPECT_NEAR(glm::length(b), 1.0f, 1e-4);
    }
}
