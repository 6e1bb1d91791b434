/*
 * Checks when clip events reach their receivers as playback time moves across them. Each test
 * builds a controller, puts an EventLog and an Animator on the same root object, steps the
 * headless driver and compares what the log collected. Hooks set on the log run inside event
 * delivery, which lets a test disable, switch, hide, destroy or throw in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/AnimationFixture.h"
#include "platform/animation/AnimationSystem.h"

using namespace platform;
using animtest::AnimationFixture;
using animtest::EventLog;
using animtest::MakeClip;

namespace {

using Names = std::vector<std::string>;

// One state playing a 1 s clip with "Start" at 0, "Hit" at 0.5 and "End" at 1.
AnimatorControllerRef MarkedController(bool loop) {
    auto clip = MakeClip("Attack", 1.0f, loop);
    // The events go in out of time order, so a log of Start, Hit, End can come from sorting by
    // time but not from insertion order.
    clip->AddEvent(1.0f, "End").AddEvent(0.0f, "Start").AddEvent(0.5f, "Hit");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Attack", clip);
    c->AddState("Idle", MakeClip("Idle", 1.0f, true));
    return c;
}

// A figure with an event log on its root, next to the animator.
struct EventWorld : animtest::AnimationWorld {
    // The base world has created the engine's scene by the time this initialiser runs, and
    // MakeModel needs it to create objects.
    EventWorld() : model(MakeModel()) {}
    // Sets `events`, which is null until then, so a test calls this before it touches the log. The
    // root object owns both components, and references to them go stale when it is destroyed.
    Animator& Animate(AnimatorControllerRef c) {
        events = &model.root->AddComponent<EventLog>(Names{"Start", "Hit", "End", "OnAttack"});
        return AddAnimator(model, std::move(c));
    }
    animtest::Model model;
    EventLog* events = nullptr;
};

// Stderr output is a global switch, so the destructor turns it back on for later tests. Its body
// runs before the base world is torn down, so the engine shuts down with stderr on again.
struct EventFixture : ::testing::Test, EventWorld {
    EventFixture() { Log::SetStderrEnabled(false); }
    ~EventFixture() override { Log::SetStderrEnabled(true); }
};

}  // namespace

TEST_F(EventFixture, EventsFireOncePerPassInClipOrder) {
    const struct Case {
        const char* what;
        bool loop;
        float speed;
        double frame;
        int frames;
        Names expected;
    } cases[] = {
        {"one pass: start, hit, end and the start of the next loop at the wrap",
         true,
         1.0f,
         0.25,
         4,
         {"Start", "Hit", "End", "Start"}},
        {"speed 2 over two passes",
         true,
         2.0f,
         0.25,
         4,
         {"Start", "Hit", "End", "Start", "Hit", "End", "Start"}},
        {"speed 8, two whole passes crossed in one frame",
         true,
         8.0f,
         0.25,
         1,
         {"Start", "Hit", "End", "Start", "Hit", "End", "Start"}},
        {"a clip that does not loop fires each once",
         false,
         1.0f,
         0.25,
         12,
         {"Start", "Hit", "End"}},
        {"uneven frames land on no event time and still fire once each",
         true,
         1.0f,
         0.3,
         6,
         {"Start", "Hit", "End", "Start", "Hit"}},
    };
    for (const Case& c : cases) {
        EventWorld f;
        Animator& a = f.Animate(MarkedController(c.loop));
        a.speed = c.speed;
        f.driver.SetFrameTime(c.frame);
        // Playback covers frame * frames * speed. The uneven case reaches 0.3 * 6 = 1.8 s, past
        // the second Hit at 1.5 but short of the second End at 2.0; speed 8 covers 2 s in its
        // single step.
        f.driver.Step(c.frames);
        EXPECT_EQ(f.events->seen, c.expected) << c.what;
    }
}

TEST_F(EventFixture, HitMomentAtSpeedTwoOnRealFramesFiresOncePerLoop) {
    auto clip = MakeClip("Attack", 0.8f, true);
    clip->AddEvent(0.3f, "OnAttack");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Attack", clip);
    Animator& a = Animate(c);
    a.speed = 2.0f;
    driver.SetFrameTime(1.0 / 60.0);
    driver.Step(60 * 4);  // 4 s at speed 2: ten passes of 0.8 s
    // The last hit falls at 9 * 0.8 + 0.3 = 7.5 s and the next would come at 8.3 s, so small
    // rounding errors in the 8 s total cannot change the count.
    EXPECT_EQ(events->seen.size(), 10u);
}

TEST_F(EventFixture, NoEventOnceTheAnimatorIsDisabled) {
    Animator& a = Animate(MarkedController(true));
    // The hit handler disables the animator: the end of the clip in the same frame is not
    // reached, nor anything while it stays off.
    events->hook = [&](const AnimationEvent& e) {
        if (e.functionName == "Hit") {
            a.SetEnabled(false);
        }
    };
    a.speed = 4.0f;  // a whole pass per frame (the engine cuts frames above 1/3 s)
    driver.Step();
    EXPECT_EQ(events->seen, (Names{"Start", "Hit"}));
    driver.Step(3);
    EXPECT_EQ(events->seen, (Names{"Start", "Hit"}));
    // Enabled again, it goes on from where it stopped.
    events->hook = nullptr;
    a.SetEnabled(true);
    a.speed = 1.0f;
    // Playback stopped at Hit's 0.5 and not at the frame's target of 1.0, so two frames of 0.25 s
    // reach the end: End, then the Start of the next pass.
    driver.Step(2);
    EXPECT_EQ(events->seen, (Names{"Start", "Hit", "End", "Start"}));
}

TEST_F(EventFixture, HandlerThatPlaysAnotherStateCutsTheOldClipShort) {
    Animator& a = Animate(MarkedController(true));
    events->hook = [&](const AnimationEvent& e) {
        if (e.functionName == "Hit") {
            a.Play("Idle");
        }
    };
    a.speed = 8.0f;
    // This step would cover two passes and seven events, as in the speed 8 case above, but the
    // switch during Hit drops the five after it.
    driver.Step();
    EXPECT_EQ(events->seen, (Names{"Start", "Hit"}));
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().name, "Idle");
}

TEST_F(EventFixture, HandlerThatHidesOrDestroysItsObjectIsSafe) {
    Animator& a = Animate(MarkedController(true));
    // A Ref tests false once its object is gone, so it can still be asked after the destroy, when
    // `a`, `events` and the model's pointers are stale.
    Ref<SceneObject> root = model.root->ref();
    Names seen;  // kept here: the log dies with the object
    events->hook = [&](const AnimationEvent& e) {
        seen.push_back(e.functionName);
        if (e.functionName == "Start") {
            root->SetActive(false);
        }
    };
    driver.Step();
    EXPECT_EQ(seen, (Names{"Start"}));
    EXPECT_EQ(engine().System<AnimationSystem>().AnimatorCount(), 0u);

    root->SetActive(true);
    events->hook = [&](const AnimationEvent& e) {
        seen.push_back(e.functionName);
        if (e.functionName == "Hit") {
            root->Destroy();
        }
    };
    a.speed = 4.0f;
    // Start at 0 was delivered before the hide and does not come again on resuming; this 1 s step
    // brings Hit, End and the Start at the wrap.
    driver.Step();
    // Destroying is deferred, so the rest of the frame's events still come.
    EXPECT_EQ(seen, (Names{"Start", "Hit", "End", "Start"}));
    EXPECT_FALSE(root);
    EXPECT_EQ(engine().System<AnimationSystem>().AnimatorCount(), 0u);
    driver.Step(2);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(EventFixture, EveryActiveReceiverGetsTheEventWithItsArgument) {
    auto clip = MakeClip("Attack", 1.0f, false);
    AnimationEvent hit;
    hit.time = 0.25f;
    hit.functionName = "OnAttack";
    hit.argument = 3;
    clip->AddEvent(hit);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Attack", clip);
    auto& second = model.root->AddComponent<EventLog>(Names{"OnAttack"});
    auto& disabled = model.root->AddComponent<EventLog>(Names{"OnAttack"});
    disabled.SetEnabled(false);
    std::optional<int> argument;
    second.hook = [&](const AnimationEvent& e) { argument = e.IntArgument(); };
    Animate(c);
    driver.Step();
    EXPECT_EQ(events->seen, (Names{"OnAttack"}));
    EXPECT_EQ(second.seen, (Names{"OnAttack"}));
    EXPECT_TRUE(disabled.seen.empty());
    EXPECT_EQ(argument, 3);
    EXPECT_FALSE(second.times.empty() || second.times[0] != 0.25f);
}

TEST_F(EventFixture, UnreceivedEventWarnsOnceAndThrowingHandlerIsContained) {
    auto clip = MakeClip("Attack", 1.0f, true);
    clip->AddEvent(0.5f, "OnSkill").AddEvent(0.75f, "OnAttack");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Attack", clip);
    Animator& a = Animate(c);  // knows OnAttack only
    events->hook = [](const AnimationEvent&) { throw std::runtime_error("bad hit"); };
    driver.Step(12);  // three passes
    EXPECT_EQ(log.Count("AnimationEvent 'OnSkill' on 'Hero' has no receiver"), 1u);
    EXPECT_EQ(log.Count("has no receiver"), 1u);
    // EventLog records the name before it runs the hook, so the three calls that throw still
    // count.
    EXPECT_EQ(events->seen.size(), 3u);
    EXPECT_EQ(log.Count("bad hit"), 3u);
    // Time keeps running through the throws, and normalizedTime counts whole passes instead of
    // wrapping: 12 * 0.25 s over a 1 s clip gives 3.0.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 3.0f);
}
