/*
 * Steps an Animator through small hand-built controllers and checks which state is current, how
 * far it has played and where the model's parts end up. A test fills a controller with states and
 * transitions, attaches an animator to the model's root, then alternates calls on the animator
 * with driver steps of 0.25 s. Parameters take effect at the next update, while Play and CrossFade
 * act on the call. The starting state already gains 0.25 s in its first update, but a state
 * entered through a transition stands at 0 after the frame that entered it, and the expected times
 * depend on this difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationFixture.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Transform.h"

using namespace platform;
using animtest::AnimationFixture;
using animtest::MakeClip;
using animtest::Near;

namespace {

using Trace = std::vector<std::string>;

// Writes "<state>:enter", ":update", ":exit" into a trace shared by the test.
struct Recorder : StateMachineBehaviour {
    // Behaviour instances are made for the animator, out of the test's reach, so they write
    // through a pointer to a trace the test owns.
    explicit Recorder(Trace* trace) : trace(trace) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Add(s, "enter"); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override { Add(s, "update"); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Add(s, "exit"); }
    void Add(const AnimatorStateInfo& s, const char* what) {
        trace->push_back(s.name + ":" + what);
    }
    Trace* trace;
};

// Counts its own updates: each animator must get its own instance.
struct Counter : StateMachineBehaviour {
    void OnStateUpdate(Animator& a, const AnimatorStateInfo&) override {
        // The count is published as an animator parameter, because the test has no handle on the
        // instance itself.
        a.SetInteger("count", ++count);
    }
    int count = 0;
};

// The states a unit's look has, driven by the integer "stage" from any state, or (without
// `stageTransitions`) by playing states by name.
AnimatorControllerRef StageController(bool stageTransitions = true) {
    auto c = std::make_shared<AnimatorController>("Hero");
    c->AddInt("stage");
    const char* names[] = {"Idle", "Move", "Attack", "Skill", "Victory", "Die"};
    for (int i = 0; i < 6; ++i) {
        // All clips loop but the last, "Die", which holds its end.
        auto clip = MakeClip(names[i], 1.0f, i != 5);
        // Both keys are equal, so the arm's angle names the state at any time in the clip: state 2
        // gives 20 degrees, state 5 gives 50.
        clip->Track("Body/ArmL")
            .EulerKey(0.0f, {10.0f * i, 0, 0})
            .EulerKey(1.0f, {10.0f * i, 0, 0});
        c->AddState(names[i], clip);
        if (stageTransitions) {
            // The state's index is its stage value. As "stage" starts at 0, an animator that
            // nobody touches belongs in "Idle".
            c->AddAnyStateTransition(names[i]).IfEquals("stage", i);
        }
    }
    return c;
}

}  // namespace

TEST_F(AnimationFixture, StageParameterMovesThroughTheStates) {
    auto m = MakeModel();
    Animator& a = AddAnimator(m, StageController());
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    // The sequence goes back from Skill to Attack and skips Victory, which works only if a
    // transition can start from any state, not just from the neighbour before it.
    const struct {
        int stage;
        const char* state;
    } steps[] = {{1, "Move"}, {2, "Attack"}, {3, "Skill"}, {2, "Attack"}, {5, "Die"}};
    for (const auto& s : steps) {
        a.SetInteger("stage", s.stage);
        EXPECT_EQ(a.GetInteger("stage"), s.stage);
        driver.Step();
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, s.state) << "stage " << s.stage;
    }
    // The condition still holds, yet Die is not restarted every frame.
    driver.Step(3);
    // Die stood at 0 after the frame that entered it, so three more frames give 0.75. A restart in
    // each frame would leave it at 0.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
    EXPECT_TRUE(Near(m.armL->transform().LocalRotation(), Transform::FromEuler({50, 0, 0})));
}

TEST_F(AnimationFixture, TriggerFiresOneTransitionAndIsConsumed) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("hit");
    c->AddState("Idle", MakeClip("Idle", 1.0f, true));
    c->AddState("Flinch", MakeClip("Flinch", 0.5f, false));
    c->AddTransition("Idle", "Flinch").If("hit");
    // Exit time is a fraction of the clip, not seconds: 1.0 of this 0.5 s clip comes after two
    // frames.
    c->AddTransition("Flinch", "Idle").WithExitTime(1.0f);
    auto m = MakeModel();
    Animator& a = AddAnimator(m, c);

    // Both calls fall between two updates, so the animator never meets the trigger in its set
    // state.
    a.SetTrigger("hit");
    a.ResetTrigger("hit");
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");  // reset before it was seen

    a.SetTrigger("hit");
    EXPECT_TRUE(a.GetBool("hit"));
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Flinch");
    // Taking the transition clears the trigger. If it stayed set, Idle would go to Flinch again in
    // the four frames at the end.
    EXPECT_FALSE(a.GetBool("hit"));
    driver.Step(2);  // 0.5 s: Flinch played out
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    driver.Step(4);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");  // no second flinch
}

TEST_F(AnimationFixture, ExitTimeHoldsTheTransitionBack) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("done");
    // The state added first is the one an animator starts in, so the order of these calls matters.
    c->AddState("Attack", MakeClip("Attack", 1.0f, false));
    c->AddState("Idle", MakeClip("Idle", 1.0f, true));
    c->AddState("Cheer", MakeClip("Cheer", 1.0f, false));
    c->AddTransition("Attack", "Idle").WithExitTime(1.0f);
    c->AddTransition("Idle", "Cheer").If("done").WithExitTime(0.5f);
    auto m = MakeModel();
    Animator& a = AddAnimator(m, c);

    driver.Step(3);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Attack");
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
    // The fourth frame brings Attack to 1.0, its exit time, and Idle takes over at 0 in the same
    // frame.
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");

    // A looping state offers its exit time once per loop, and only with the condition.
    driver.Step(3);  // Idle at 0.75: past the exit time, but not done
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    a.SetBool("done", true);
    driver.Step();  // 1.0: the next chance is at 1.5
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    driver.Step();  // 1.25
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    driver.Step();  // 1.5
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Cheer");
}

TEST_F(AnimationFixture, PlayJumpsAtOnceByNameOrLayerPath) {
    auto m = MakeModel();
    // Without the stage transitions. With them, "stage" at 0 would pull the animator back to Idle
    // in the update after each Play.
    Animator& a = AddAnimator(m, StageController(false));
    driver.Step();

    a.Play("Attack");
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Attack");  // before any update
    driver.Step();
    EXPECT_TRUE(Near(m.armL->transform().LocalRotation(), Transform::FromEuler({20, 0, 0})));

    // The second argument is a start point as a fraction of the clip, and it can be read back
    // before any frame has run.
    a.Play("Base Layer.Victory", 0.5f);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Victory"));
    EXPECT_TRUE(info.IsName("Base Layer.Victory"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);

    // An unknown state leaves the current one playing and is reported once for each name as
    // written. The quotes in the searched text keep the two spellings apart, as 'Dance' does not
    // occur in 'Base Layer.Dance'.
    a.Play("Dance");
    a.Play("Dance");
    a.Play("Base Layer.Dance");
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Victory");
    EXPECT_EQ(log.Count("'Dance' could not be found"), 1u);
    EXPECT_EQ(log.Count("'Base Layer.Dance' could not be found"), 1u);
    EXPECT_FALSE(a.HasState("Dance"));
    EXPECT_TRUE(a.HasState("Base Layer.Die"));
}

TEST_F(AnimationFixture, UnknownParametersWarnOnceAndChangeNothing) {
    auto m = MakeModel();
    Animator& a = AddAnimator(m, StageController());
    // The misspelling is deliberate. Two writes and one read of the unknown name must give a
    // single warning, and the read falls back to 0.
    a.SetInteger("stgae", 2);
    a.SetInteger("stgae", 3);
    // A value of the wrong type is dropped rather than converted; had the 2 been stored, the step
    // below would end in Attack.
    a.SetFloat("stage", 2.0f);  // wrong type
    EXPECT_EQ(a.GetInteger("stgae"), 0);
    driver.Step();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_EQ(log.Count("parameter 'stgae' does not exist"), 1u);
    EXPECT_EQ(log.Count("parameter 'stage' is not a Float"), 1u);
}

TEST_F(AnimationFixture, BehavioursSeeEnterUpdateExitInOrder) {
    Trace trace;
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("stage");
    c->AddState("Idle").AddBehaviour<Recorder>(&trace);
    c->AddState("Move").AddBehaviour<Recorder>(&trace);
    c->AddState("Attack").AddBehaviour<Recorder>(&trace);
    c->AddTransition("Idle", "Move").IfEquals("stage", 1);
    c->AddTransition("Move", "Attack").IfEquals("stage", 2).WithDuration(0.5f);
    auto m = MakeModel();
    Animator& a = AddAnimator(m, c);

    driver.Step(2);
    // The frame that enters a state does not update it as well, so two frames give one enter and
    // one update.
    EXPECT_EQ(trace, (Trace{"Idle:enter", "Idle:update"}));
    trace.clear();
    a.SetInteger("stage", 1);
    driver.Step(2);
    // The first of these frames still updates Idle before leaving it, then enters Move. Move's own
    // first update comes a frame later.
    EXPECT_EQ(trace, (Trace{"Idle:update", "Idle:exit", "Move:enter", "Move:update"}));

    // A cross-fade: the target enters at its start, the source exits at its end, and both
    // get updates in between.
    trace.clear();
    a.SetInteger("stage", 2);
    driver.Step();
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetNextAnimatorStateInfo().name, "Attack");
    driver.Step(2);  // the 0.5 s fade: two frames of both
    EXPECT_FALSE(a.IsInTransition());
    driver.Step();
    EXPECT_EQ(trace, (Trace{"Move:update", "Attack:enter", "Move:update", "Attack:update",
                            "Move:update", "Attack:update", "Move:exit", "Attack:update"}));

    trace.clear();
    // Play exits the old state during the call but leaves the enter to the next update, which
    // again brings no update of its own.
    a.Play("Idle");
    EXPECT_EQ(trace, (Trace{"Attack:exit"}));
    driver.Step();
    EXPECT_EQ(trace, (Trace{"Attack:exit", "Idle:enter"}));
}

TEST_F(AnimationFixture, EachAnimatorGetsItsOwnBehaviours) {
    auto c = std::make_shared<AnimatorController>();
    c->AddInt("count");
    c->AddState("Idle").AddBehaviour<Counter>();
    auto m1 = MakeModel("One");
    auto m2 = MakeModel("Two");
    Animator& a1 = AddAnimator(m1, c);
    driver.Step(3);
    Animator& a2 = AddAnimator(m2, c);
    driver.Step(3);
    // Six frames less the entering one make 5, and three less one make 2. A single shared instance
    // would have counted up to 7.
    EXPECT_EQ(a1.GetInteger("count"), 5);  // updates from its second frame on
    EXPECT_EQ(a2.GetInteger("count"), 2);
}

TEST_F(AnimationFixture, PartsLeftByTheNewStateReturnToRest) {
    auto m = MakeModel();
    // Rest values are read before the animator exists, while the parts still have the pose
    // MakeModel gave them.
    const glm::quat armRRest = m.armR->transform().LocalRotation();
    const glm::vec3 armLRest = m.armL->transform().LocalPosition();
    auto idle = MakeClip("Idle", 1.0f, true);
    ProceduralClips::Bob(*idle, "Body/ArmL", armLRest, {0, 0.2f, 0});
    ProceduralClips::Swing(*idle, "Body/ArmR", armRRest, {1, 0, 0}, 40.0f);
    auto attack = MakeClip("Attack", 1.0f, false);
    // Attack drives only the position of ArmR and nothing on ArmL, so rest must be restored for
    // each property: ArmR takes the new position while its rotation goes back.
    attack->Track("Body/ArmR").PositionKey(0.0f, {0.5f, 0.2f, 0.6f});  // moves, no turn
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState("Attack", attack);
    Animator& a = AddAnimator(m, c);

    driver.Step();
    EXPECT_FALSE(Near(m.armL->transform().LocalPosition(), armLRest));
    EXPECT_FALSE(Near(m.armR->transform().LocalRotation(), armRRest));
    // Moved away from its rest position by hand. No clip has a track for the head, so the return
    // to rest must not touch it.
    m.head->transform().SetLocalPosition({0, 2, 0});  // nobody animates the head

    a.Play("Attack");
    driver.Step();
    EXPECT_TRUE(Near(m.armL->transform().LocalPosition(), armLRest));
    EXPECT_TRUE(Near(m.armR->transform().LocalRotation(), armRRest));
    EXPECT_TRUE(Near(m.armR->transform().LocalPosition(), {0.5f, 0.2f, 0.6f}));
    EXPECT_TRUE(Near(m.head->transform().LocalPosition(), {0, 2, 0}));

    // Released parts are left to others after their one return to rest.
    m.armL->transform().SetLocalPosition({9, 9, 9});
    driver.Step();
    EXPECT_TRUE(Near(m.armL->transform().LocalPosition(), {9, 9, 9}));
}

TEST_F(AnimationFixture, CrossFadeBlendsThePoses) {
    auto m = MakeModel();
    auto low = MakeClip("Low", 1.0f, true);
    low->Track("Body").PositionKey(0.0f, {0, 0, 0});
    auto high = MakeClip("High", 1.0f, true);
    high->Track("Body").PositionKey(0.0f, {0, 2, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Low", low);
    c->AddState("High", high);
    Animator& a = AddAnimator(m, c);
    driver.Step();

    a.CrossFade("High", 1.0f);
    driver.Step(2);
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Low");
    // Two frames are half of the 1 s fade, so the body stands midway between heights 0 and 2.
    // Until the fade ends, the source still counts as the current state.
    EXPECT_TRUE(Near(m.body->transform().LocalPosition(), {0, 1, 0}));
    driver.Step(2);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "High");
    // The target's time runs from the CrossFade call, not from the end of the fade: four frames of
    // 0.25 s make one full loop.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    EXPECT_TRUE(Near(m.body->transform().LocalPosition(), {0, 2, 0}));
}

TEST_F(AnimationFixture, SpeedScalesAndDisablingPauses) {
    auto m = MakeModel();
    auto c = std::make_shared<AnimatorController>();
    auto clip = MakeClip("Raise", 2.0f, false);
    clip->Track("Body").PositionKey(0.0f, {0, 0, 0}).PositionKey(2.0f, {0, 2, 0});
    c->AddState("Raise", clip).SetSpeed(0.5f);
    Animator& a = AddAnimator(m, c);
    a.speed = 4.0f;  // with the state's 0.5: twice real time
    driver.Step(2);
    // Two frames are 0.5 s, doubled to 1 s of clip time, which is half of the 2 s clip. The speed
    // reported below is the state's own 0.5, without the animator's factor.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().speed, 0.5f);

    // A disabled animator neither advances nor writes, so the position set by hand stays.
    a.SetEnabled(false);
    m.body->transform().SetLocalPosition({5, 5, 5});
    driver.Step(4);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_TRUE(Near(m.body->transform().LocalPosition(), {5, 5, 5}));
    a.SetEnabled(true);
    driver.Step();
    // Only the one new frame counts, adding 0.5 s of clip time: 1.5 of 2 s is 0.75, and the body
    // is at height 1.5. The four disabled frames are not made up for.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
    EXPECT_TRUE(Near(m.body->transform().LocalPosition(), {0, 1.5f, 0}));
}

TEST_F(AnimationFixture, MissingPartsAreSkippedAndFoundLater) {
    auto m = MakeModel();
    auto clip = MakeClip("Wave", 1.0f, true);
    // The model has no Hand yet. This track must be skipped without a warning and must not stop
    // the ArmL track beside it.
    clip->Track("Body/Hand").PositionKey(0.0f, {0, 3, 0});
    clip->Track("Body/ArmL").PositionKey(0.0f, {0, 4, 0});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Wave", clip);
    Animator& a = AddAnimator(m, c);
    driver.Step();
    EXPECT_TRUE(Near(m.armL->transform().LocalPosition(), {0, 4, 0}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // A part that turns up later is bound on the next Rebind (or state entry).
    SceneObject& hand = m.body->CreateChild("Hand");
    driver.Step();
    // The new part still has its initial position, which shows that an ordinary update does not
    // look for parts that were missing before.
    EXPECT_TRUE(Near(hand.transform().LocalPosition(), {0, 0, 0}));
    a.Rebind();
    driver.Step();
    EXPECT_TRUE(Near(hand.transform().LocalPosition(), {0, 3, 0}));

    // A bound part replaced by a new object of the same name is found again by itself.
    m.armL->Destroy();
    // A whole frame runs with no ArmL in place, so the animator has to cope with a target that is
    // gone before the replacement appears.
    driver.Step();
    SceneObject& newArm = m.body->CreateChild("ArmL");
    driver.Step();
    EXPECT_EQ(a.Bindings().Target("Body/ArmL"), &newArm);
    EXPECT_TRUE(Near(newArm.transform().LocalPosition(), {0, 4, 0}));
}

namespace {

// Counts its updates through a base of its own, which AddBehaviour must still see.
struct CountingBase : StateMachineBehaviour {
    explicit CountingBase(int* updates) : updates(updates) {}
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++*updates; }
    int* updates;
};
// Declares no OnStateUpdate of its own, so a test for one that looked only at this type, and not
// at its bases, would wrongly leave it without updates.
struct Derived : CountingBase {
    using CountingBase::CountingBase;
};
// Enters only: updating it would do nothing.
struct EnterOnly : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {}
};

}  // namespace

// States whose behaviours have no OnStateUpdate are not updated; every other way of adding
// one still is.
TEST_F(AnimationFixture, BehavioursUpdateWhateverWayTheyWereAdded) {
    auto m = MakeModel();
    int derived = 0;
    int byHand = 0;
    auto c = std::make_shared<AnimatorController>();
    AnimatorState& idle = c->AddState("Idle", MakeClip("Idle", 1.0f, true));
    idle.AddBehaviour<EnterOnly>();
    idle.AddBehaviour<Derived>(&derived);
    // Adding the factory directly bypasses AddBehaviour and with it the type of the behaviour, so
    // such an entry has to be treated as one that updates.
    idle.behaviours.push_back([&byHand] { return std::make_unique<CountingBase>(&byHand); });
    auto quiet = std::make_shared<AnimatorController>();
    quiet->AddState("Idle", MakeClip("Idle", 1.0f, true)).AddBehaviour<EnterOnly>();
    EXPECT_TRUE(idle.AnyBehaviourUpdates());
    EXPECT_FALSE(quiet->State(0).AnyBehaviourUpdates());

    AddAnimator(m, c);
    driver.Step(4);  // entered on the first update, updated on the three after it
    EXPECT_EQ(derived, 3);
    EXPECT_EQ(byHand, 3);
}

// A handler that swaps the controller while it is being played: the old one, now held by
// nobody else, lives until the update is done, so the next receiver still gets the event (the
// sanitizers see any use after its end).
TEST_F(AnimationFixture, ControllerSwappedByAnEventHandler) {
    auto m = MakeModel();
    {
        // The scope and the moves leave the animator as the only owner of the controller, and the
        // controller as the only owner of the clip. A copy kept here would keep both alive and the
        // test would prove nothing.
        auto clip = MakeClip("Attack", 1.0f, true);
        clip->Track("Body").PositionKey(0.0f, {0, 2, 0});
        clip->AddEvent(0.25f, "OnAttack");
        auto c = std::make_shared<AnimatorController>();
        c->AddState("Attack", std::move(clip));
        AddAnimator(m, std::move(c));
    }
    Animator& a = *m.root->GetComponent<Animator>();
    // The order of these two matters: the swapper must receive the event first, so that the
    // controller is already replaced when the second receiver's turn comes.
    auto& swapper = m.root->AddComponent<animtest::EventLog>();
    auto& after = m.root->AddComponent<animtest::EventLog>();
    auto next = MakeClip("Idle", 1.0f, true);
    next->Track("Body").PositionKey(0.0f, {0, 3, 0});
    swapper.hook = [&](const AnimationEvent&) {
        auto other = std::make_shared<AnimatorController>();
        other->AddState("Idle", next);
        a.SetController(other);
    };
    // The first frame reaches the event at 0.25 s and swaps the controller; the other two play the
    // new one. Height 3 instead of 2 shows that the new clip now moves the body.
    driver.Step(3);
    EXPECT_EQ(swapper.seen, std::vector<std::string>{"OnAttack"});
    EXPECT_EQ(after.seen, std::vector<std::string>{"OnAttack"});
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_FLOAT_EQ(m.body->transform().LocalPosition().y, 3.0f);
}
