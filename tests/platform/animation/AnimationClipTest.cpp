/*
 * Checks the animation data layer without running an animator: curves sampled between keys, clips
 * with events and part tracks, controllers that refuse wrong authoring, and helpers that write
 * whole motions into a clip. The procedural tests let a helper fill a named track, fetch that
 * track again and evaluate it at times where the pose can be worked out by hand. Rotations are
 * built as the base pose times a turn about an axis.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <stdexcept>

#include "platform/animation/AnimationFixture.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/Transform.h"

using namespace platform;
using animtest::Near;

namespace {

// One sample to take: the curve's mode, the time and the value expected there. `what` is printed
// when it fails.
struct CurveCase {
    const char* what;
    Interpolation mode;
    float time;
    glm::vec3 expected;
};

// Keys (0, 0, 0) at 0 s, (10, 0, 0) at 1 s, (10, 20, 0) at 2 s.
KeyframeCurve<glm::vec3> ThreeKeys(Interpolation mode) {
    KeyframeCurve<glm::vec3> c;
    c.interpolation = mode;
    c.AddKey(2.0f, {10, 20, 0});  // out of order on purpose: keys sort themselves
    c.AddKey(0.0f, {0, 0, 0});
    c.AddKey(1.0f, {10, 0, 0});
    return c;
}

}  // namespace

TEST(KeyframeCurve, SamplesAtChosenTimes) {
    // smoothstep(0.25) = 0.15625, smoothstep(0.5) = 0.5, smoothstep(0.75) = 0.84375
    const CurveCase cases[] = {
        {"before the first key holds it", Interpolation::Linear, -1.0f, {0, 0, 0}},
        {"on the first key", Interpolation::Linear, 0.0f, {0, 0, 0}},
        {"linear quarter", Interpolation::Linear, 0.25f, {2.5f, 0, 0}},
        {"on a middle key", Interpolation::Linear, 1.0f, {10, 0, 0}},
        {"linear in the second segment", Interpolation::Linear, 1.75f, {10, 15, 0}},
        {"after the last key holds it", Interpolation::Linear, 5.0f, {10, 20, 0}},
        {"smooth quarter eases out", Interpolation::Smooth, 0.25f, {1.5625f, 0, 0}},
        {"smooth half is the midpoint", Interpolation::Smooth, 0.5f, {5, 0, 0}},
        {"smooth in the second segment", Interpolation::Smooth, 1.75f, {10, 16.875f, 0}},
        {"smooth on a key", Interpolation::Smooth, 1.0f, {10, 0, 0}},
    };
    // Easing starts afresh in each segment. At 1.75 s the second segment is three quarters done,
    // so linear gives y = 20 * 0.75 = 15 and smooth gives 20 * 0.84375 = 16.875. Outside the keys
    // the nearest one holds; nothing is extrapolated.
    for (const CurveCase& c : cases) {
        EXPECT_TRUE(Near(ThreeKeys(c.mode).Evaluate(c.time), c.expected)) << c.what;
    }
}

TEST(KeyframeCurve, RotationKeysSlerpTheShortWay) {
    PartTrack track;
    track.EulerKey(0.0f, {0, 0, 0}).EulerKey(1.0f, {0, 170, 0}).EulerKey(2.0f, {0, 80, 0});
    // Halfway between 0 and 170 degrees about y is 85, not the long way round.
    EXPECT_TRUE(Near(track.rotation.Evaluate(0.5f), Transform::FromEuler({0, 85, 0})));
    // From 170 back to 80 degrees the midpoint is 125, so a later key may turn against the
    // direction of the one before.
    EXPECT_TRUE(Near(track.rotation.Evaluate(1.5f), Transform::FromEuler({0, 125, 0})));
    // Changing the mode affects keys that are already there: a quarter of the way to 170 degrees
    // now gives 170 * 0.15625, about 26.6, instead of 42.5.
    track.Interpolate(Interpolation::Smooth);
    EXPECT_TRUE(Near(track.rotation.Evaluate(0.25f), Transform::FromEuler({0, 170 * 0.15625f, 0})));
    // A key at an existing time replaces it instead of adding a second one.
    track.EulerKey(1.0f, {0, 90, 0});
    EXPECT_EQ(track.rotation.Keys().size(), 3u);
    EXPECT_TRUE(Near(track.rotation.Evaluate(1.0f), Transform::FromEuler({0, 90, 0})));
}

TEST(AnimationClip, KeepsEventsInTimeOrderAndRejectsBadData) {
    AnimationClip clip("Attack", 1.0f, false);
    // Added out of order, with two events at 0.6, so both the sorting and the order of equal times
    // are tested.
    clip.AddEvent(0.6f, "OnSkill").AddEvent(0.3f, "OnAttack").AddEvent(0.6f, "Second");
    ASSERT_EQ(clip.Events().size(), 3u);
    EXPECT_EQ(clip.Events()[0].functionName, "OnAttack");
    EXPECT_EQ(clip.Events()[1].functionName, "OnSkill");
    EXPECT_EQ(clip.Events()[2].functionName, "Second");  // same time: order added
    EXPECT_THROW(clip.AddEvent(1.5f, "Late"), std::invalid_argument);
    EXPECT_THROW(clip.AddEvent(-0.1f, "Early"), std::invalid_argument);
    // A clip must have a length above zero, even when it is meant to loop.
    EXPECT_THROW(AnimationClip("Empty", 0.0f, true), std::invalid_argument);

    // Track creates a missing track and returns a reference that callers may hold while adding
    // others, so the storage must not move its elements. FindTrack only looks, and gives null for
    // an unknown path.
    PartTrack& arm = clip.Track("Body/ArmL");
    clip.Track("Head").PositionKey(0.0f, {0, 1, 0});
    EXPECT_EQ(&clip.Track("Body/ArmL"), &arm);  // found again, and still where it was
    EXPECT_EQ(clip.FindTrack("Body/ArmR"), nullptr);
}

TEST(AnimatorController, AuthoringMistakesThrow) {
    auto idle = animtest::MakeClip("Idle", 1.0f, true);
    AnimatorController c("Hero");
    c.AddInt("stage").AddBool("grounded", true).AddTrigger("hit").AddFloat("timer");
    c.AddState("Idle", idle);
    // A state may be added without a clip.
    c.AddState("Attack");
    EXPECT_THROW(c.AddState("Idle"), std::invalid_argument);
    EXPECT_THROW(c.AddInt("stage"), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("Idle", "Jump"), std::invalid_argument);
    // A misspelt parameter throws while the controller is being written, instead of leaving a
    // condition that never holds. The following lines do the same for conditions that do not suit
    // the type: IfEquals on a bool or a float, and IfNot on a trigger.
    EXPECT_THROW(c.AddTransition("Idle", "Attack").IfEquals("stag", 2), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("Idle", "Attack").IfEquals("grounded", 1), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("Idle", "Attack").IfNot("hit"), std::invalid_argument);
    EXPECT_THROW(c.AddTransition("Idle", "Attack").IfEquals("timer", 1), std::invalid_argument);
    EXPECT_NO_THROW(c.AddTransition("Idle", "Attack").IfGreater("timer", 1.0f).If("hit"));
    EXPECT_THROW(c.SetDefaultState("Base Layer.Jump"), std::invalid_argument);

    // The first state added is the default, and the rejected SetDefaultState call above must leave
    // it so.
    EXPECT_EQ(c.DefaultState(), 0);
    EXPECT_EQ(c.FindState("Attack"), 1);
    EXPECT_EQ(c.FindState("Base Layer.Attack"), 1);
    // Only the "Base Layer." prefix is understood. Another layer, or the prefix with no state
    // behind it, gives -1 and never falls back to a state.
    EXPECT_EQ(c.FindState("Other Layer.Attack"), -1);
    EXPECT_EQ(c.FindState("Base Layer."), -1);
}

TEST(ProceduralClips, PeriodicMotionsPeakAndCloseTheLoop) {
    const glm::quat base = Transform::FromEuler({0, 0, 10});
    const glm::vec3 axis{1, 0, 0};
    AnimationClip walk("Walk", 0.8f, true);
    ProceduralClips::Swing(walk, "Body/ArmL", base, axis, 30.0f);
    // The last argument shifts the swing by half a period, so the right arm is at -30 degrees when
    // the left is at +30.
    ProceduralClips::Swing(walk, "Body/ArmR", base, axis, 30.0f, 0.5f);
    ProceduralClips::Bob(walk, "Body", {0, 1, 0}, {0, 0.1f, 0}, 0.0f, 2);
    ProceduralClips::Squash(walk, "Head", glm::vec3(1), 0.2f);

    const auto& armL = walk.FindTrack("Body/ArmL")->rotation;
    const auto& armR = walk.FindTrack("Body/ArmR")->rotation;
    // The turn stands on the right, so it happens in the frame of the base pose. As the base is
    // tilted by 10 degrees about z, the other order would give a different rotation.
    auto about = [&](float deg) { return base * glm::angleAxis(glm::radians(deg), axis); };
    EXPECT_TRUE(Near(armL.Evaluate(0.0f), base));
    EXPECT_TRUE(Near(armL.Evaluate(0.2f), about(30.0f)));   // quarter period: full swing
    EXPECT_TRUE(Near(armL.Evaluate(0.6f), about(-30.0f)));  // three quarters: full back
    EXPECT_TRUE(Near(armR.Evaluate(0.2f), about(-30.0f)));  // half a period behind
    EXPECT_TRUE(Near(armL.Evaluate(0.8f), armL.Evaluate(0.0f)));
    // Between samples the linear keys stay close to the sine.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(base) * armL.Evaluate(0.1f))),
                30.0f * std::sin(glm::quarter_pi<float>()), 0.5f);

    // Two bobs in 0.8 s last 0.4 s each, starting and ending at rest with the top in the middle.
    // The offset is added to the base position, so the top is at 1 + 0.1.
    const auto& body = walk.FindTrack("Body")->position;
    EXPECT_TRUE(Near(body.Evaluate(0.0f), {0, 1, 0}));
    EXPECT_TRUE(Near(body.Evaluate(0.2f), {0, 1.1f, 0}));  // two bobs: top at each quarter
    EXPECT_TRUE(Near(body.Evaluate(0.4f), {0, 1, 0}));
    EXPECT_TRUE(Near(body.Evaluate(0.6f), {0, 1.1f, 0}));

    // Halfway through, y has lost the full 0.2 while x and z have each gained half of it, so the
    // head widens as it flattens.
    const auto& head = walk.FindTrack("Head")->scale;
    EXPECT_TRUE(Near(head.Evaluate(0.4f), {1.1f, 0.8f, 1.1f}));
    EXPECT_TRUE(Near(head.Evaluate(0.8f), glm::vec3(1)));
}

TEST(ProceduralClips, OneShotsHitTheirMarksTheWayAsked) {
    // glm takes w first here, so this is the identity rotation and the expected poses are pure
    // turns about x.
    const glm::quat base{1, 0, 0, 0};
    const glm::vec3 axis{1, 0, 0};
    auto about = [&](float deg) { return glm::angleAxis(glm::radians(deg), axis); };
    // Down the arm's local -z: the probe turned by +x rotations moves towards +y.
    auto probe = [](glm::quat q) { return q * glm::vec3(0, 0, -1); };

    AnimationClip strike("Attack", 1.0f, false);
    // Winds up to -60 degrees at 0.25 s, hits at 150 degrees at 0.5 s and is back at the base by
    // the end of the clip.
    ProceduralClips::Strike(strike, "Body/ArmR", base, axis, -60.0f, 0.25f, 150.0f, 0.5f);
    const auto& arm = strike.FindTrack("Body/ArmR")->rotation;
    EXPECT_TRUE(Near(arm.Evaluate(0.25f), about(-60.0f)));
    EXPECT_TRUE(Near(arm.Evaluate(0.5f), about(150.0f)));
    EXPECT_TRUE(Near(arm.Evaluate(1.0f), base));
    // 210 degrees from wind-up to hit: it passes through rest, the long way asked for.
    EXPECT_GT(probe(arm.Evaluate(0.45f)).y, 0.0f);
    // At an even pace 0.3 s is a fifth of the way, -60 + 42 = -18 degrees, so the probe is still
    // below. At 0.45 s it would be at 108 degrees and above. A plain slerp between the two poses
    // would take the 150 degrees round the other side.
    EXPECT_LT(probe(arm.Evaluate(0.3f)).y, 0.0f);

    AnimationClip fall("Die", 1.5f, false);
    // With 180 degrees both ways round are equally long, so the end poses cannot show the
    // direction. Only the middle at 0.625 s can, where it must be +90 and not -90.
    ProceduralClips::Turn(fall, "", base, axis, 180.0f, 0.25f, 1.0f);
    ProceduralClips::Move(fall, "Body", {0, 1, 0}, {0, 0.2f, 0}, 0.25f, 1.0f);
    const auto& root = fall.FindTrack("")->rotation;
    EXPECT_TRUE(Near(root.Evaluate(0.25f), base));
    EXPECT_TRUE(Near(root.Evaluate(0.625f), about(90.0f)));  // halfway: the +axis way
    EXPECT_TRUE(Near(root.Evaluate(1.0f), about(180.0f)));
    EXPECT_TRUE(Near(root.Evaluate(1.5f), about(180.0f)));  // and it holds
    // The move ends at 1.0 s, so this samples the time after it, where the last position has to
    // hold.
    EXPECT_TRUE(Near(fall.FindTrack("Body")->position.Evaluate(1.2f), {0, 0.2f, 0}));
}
