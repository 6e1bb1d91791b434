/*
 * Runs animators through the engine's frame loop to check what decides whether and when they
 * advance: the clock they use, being active, the order of work within a frame, and an event of one
 * animator that stops another. In the Rise clip Body's height equals the normalized time, so pose
 * and clock can be checked against each other. One step is 0.25 s, a quarter of that clip.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationFixture.h"
#include "platform/animation/AnimationSystem.h"

using namespace platform;
using animtest::AnimationFixture;
using animtest::EventLog;
using animtest::MakeClip;
using animtest::Near;

namespace {

// An animator starts in Rise, the first state added, and stays there until "stage" becomes 2.
AnimatorControllerRef Rising() {
    auto clip = MakeClip("Rise", 1.0f, false);
    clip->Track("Body").PositionKey(0.0f, {0, 0, 0}).PositionKey(1.0f, {0, 1, 0});
    clip->AddEvent(0.5f, "OnAttack");
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("stage");
    c->AddState("Rise", clip);
    c->AddState("Attack", MakeClip("Attack", 1.0f, true));
    c->AddAnyStateTransition("Attack").IfEquals("stage", 2);
    return c;
}

// Sets "stage" in its per-frame hook, as a unit's driver does.
struct StageSetter : Component {
    // frameCount is 1 during the first step, so `frame = 3` acts in the third. The object needs an
    // Animator beside this component.
    void OnUpdate() override {
        if (engine().time().frameCount() == frame) {
            GetComponent<Animator>()->SetInteger("stage", 2);
        }
    }
    int64_t frame = 0;
};

}  // namespace

TEST_F(AnimationFixture, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    auto game = MakeModel("Game");
    auto preview = MakeModel("Preview");
    Animator& a = AddAnimator(game, Rising());
    Animator& b = AddAnimator(preview, Rising());
    b.updateMode = AnimatorUpdateMode::UnscaledTime;
    driver.SetTimeScale(0.0f);
    driver.Step(2);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // Body rests at height 1, so zero here shows that the paused animator still wrote its pose for
    // time 0.
    EXPECT_TRUE(Near(game.body->transform().LocalPosition(), {0, 0, 0}));
    EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_TRUE(Near(preview.body->transform().LocalPosition(), {0, 0.5f, 0}));

    driver.SetTimeScale(2.0f);
    driver.Step();
    // Scale 2 gives the game animator 0.5 s in this step and leaves the preview at 0.25 s.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(b.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
}

TEST_F(AnimationFixture, AnimatorsRegisterWhileActive) {
    auto m = MakeModel();
    Animator& a = AddAnimator(m, Rising());
    auto& system = engine().System<AnimationSystem>();
    EXPECT_EQ(engine().FindSystem<AnimationSystem>(), &system);
    EXPECT_EQ(system.AnimatorCount(), 1u);
    m.root->SetActive(false);
    EXPECT_EQ(system.AnimatorCount(), 0u);
    driver.Step(2);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    m.root->SetActive(true);
    EXPECT_EQ(system.AnimatorCount(), 1u);
    // Destroy is deferred, so the count is checked after a step and `a` must not be used from then
    // on. SetActive(false) above takes effect at once.
    a.Destroy();
    driver.Step();
    EXPECT_EQ(system.AnimatorCount(), 0u);
}

TEST_F(AnimationFixture, ParameterSetInTheFrameHookIsSeenTheSameFrame) {
    auto m = MakeModel();
    Animator& a = AddAnimator(m, Rising());
    m.root->AddComponent<StageSetter>().frame = 3;
    driver.Step(2);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Rise");
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Attack");
}

TEST_F(AnimationFixture, AnimatorsStoppedOrDestroyedByAnotherOnesEvent) {
    auto first = MakeModel("First");
    auto second = MakeModel("Second");
    auto& events = first.root->AddComponent<EventLog>();
    // Creation order matters: the first animator is updated before the second, so its event can
    // stop the other within the same frame.
    Animator& earlier = AddAnimator(first, Rising());
    Animator& later = AddAnimator(second, Rising());
    Ref<SceneObject> victim = second.root->ref();
    events.hook = [&](const AnimationEvent&) { victim->SetActive(false); };
    driver.Step();
    EXPECT_FLOAT_EQ(later.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    driver.Step();  // the first reaches its event and stops the second, which walks later
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_FLOAT_EQ(later.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    EXPECT_EQ(engine().System<AnimationSystem>().AnimatorCount(), 1u);

    // Destroyed from the handler: still there (and animated) until the frame ends, then gone.
    victim->SetActive(true);
    // Play puts the first animator back at time 0, so its event at 0.5 comes again on the second
    // of the next two frames.
    earlier.Play("Rise");
    events.hook = [&](const AnimationEvent&) { victim->Destroy(); };
    driver.Step(2);
    EXPECT_EQ(events.seen.size(), 2u);
    EXPECT_FALSE(victim);
    EXPECT_EQ(engine().System<AnimationSystem>().AnimatorCount(), 1u);
    driver.Step(2);
    EXPECT_EQ(earlier.GetCurrentAnimatorStateInfo().name, "Rise");
}
