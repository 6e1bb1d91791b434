#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/animation/AnimationFixture.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/Transform.h"

using namespace platform;
using animtest::AnimationWorld;
using animtest::EventLog;
using animtest::MakeClip;
using animtest::Model;

namespace {

// Idle swings both arms and bobs the body; Attack turns the weapon arm, grows the body and
// fires "OnAttack" half-way; Wave moves only the left arm, so the others go back to rest.
// "stage" picks the state from any state, with a cross-fade.
AnimatorControllerRef Controller(float fade) {
    auto c = std::make_shared<AnimatorController>("Figure");
    c->AddInt("stage");
    auto idle = MakeClip("Idle", 1.0f, true);
    ProceduralClips::Bob(*idle, "Body", {0, 1, 0}, {0, 0.1f, 0});
    ProceduralClips::Swing(*idle, "Body/ArmL", glm::quat(1, 0, 0, 0), {1, 0, 0}, 20.0f);
    ProceduralClips::Swing(*idle, "Body/ArmR", glm::quat(1, 0, 0, 0), {1, 0, 0}, 25.0f, 0.5f);
    auto attack = MakeClip("Attack", 1.0f, false);
    attack->Track("Body/ArmR")
        .EulerKey(0.0f, {0, 0, 0})
        .EulerKey(0.5f, {-80, 10, 0})
        .EulerKey(1.0f, {0, 0, 0});
    attack->Track("Body").ScaleKey(0.0f, {1, 1, 1}).ScaleKey(1.0f, {1.2f, 1.2f, 1.2f});
    attack->AddEvent(0.5f, "OnAttack");
    auto wave = MakeClip("Wave", 1.0f, true);
    wave->Track("Body/ArmL")
        .PositionKey(0.0f, {-0.5f, 0.2f, 0})
        .PositionKey(1.0f, {-0.5f, 0.6f, 0});
    const char* names[] = {"Idle", "Attack", "Wave"};
    AnimationClipRef clips[] = {idle, attack, wave};
    for (int i = 0; i < 3; ++i) {
        c->AddState(names[i], clips[i]);
        c->AddAnyStateTransition(names[i]).IfEquals("stage", i).WithDuration(fade);
    }
    return c;
}

// One figure with a hand below the weapon arm; the event records where the hand is, as a
// ranged unit's shot does.
struct Figure {
    AnimationWorld world;
    Model m{};
    Animator* animator = nullptr;
    SceneObject* hand = nullptr;
    std::vector<glm::vec3> shots;

    Figure(bool defer, float fade) {
        m = world.MakeModel();
        hand = &m.armR->CreateChild("Hand");
        hand->transform().SetLocalPosition({0, -0.4f, 0.1f});
        animator = &world.AddAnimator(m, Controller(fade));
        animator->deferPose = defer;
        EventLog& events = m.root->AddComponent<EventLog>();
        events.hook = [this](const AnimationEvent&) {
            shots.push_back(hand->transform().Position());
        };
    }
};

using Action = std::function<void(Figure&)>;

struct Case {
    const char* name;
    float fade;
    std::map<int, Action> before;  // run before the frame of that number
};

// Everything the parts' transforms tell at one moment, and where the hand was at each shot.
struct Record {
    std::vector<float> parts;
    std::vector<float> shots;
    bool deferredAtFirst = false;
};

void Add(std::vector<float>& out, const float* values, size_t n) {
    out.insert(out.end(), values, values + n);
}

void Snap(Figure& f, Record& r) {
    for (SceneObject* part : {f.m.body, f.m.armL, f.m.armR, f.m.head, f.hand}) {
        const Transform& t = part->transform();
        glm::vec3 p = t.LocalPosition();
        glm::quat q = t.LocalRotation();
        glm::vec3 s = t.LocalScale();
        glm::vec3 w = t.Position();
        Add(r.parts, &p.x, 3);
        Add(r.parts, &q.x, 4);
        Add(r.parts, &s.x, 3);
        Add(r.parts, &w.x, 3);
    }
}

Record Play(const Case& c, bool defer) {
    Figure f(defer, c.fade);
    Record r;
    for (int frame = 0; frame < 14; ++frame) {
        if (auto it = c.before.find(frame); it != c.before.end()) {
            it->second(f);
        }
        f.world.driver.Step();
        if (frame == 0) {
            const auto& write = f.m.armL->transform().GetDeferredWrite();
            r.deferredAtFirst = write != nullptr && write->Pending();
        }
        if (frame % 5 == 4) {
            Snap(f, r);
        }
    }
    Snap(f, r);
    for (const glm::vec3& shot : f.shots) {
        Add(r.shots, &shot.x, 3);
    }
    return r;
}

// To the bit: the same floats in the same order.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

// A pose put off until a part is looked at leaves every part, and every point read at an
// event, exactly where writing it on every update would have.
TEST(DeferredPose, PartsEndWhereAnEagerPoseLeavesThem) {
    Log::SetStderrEnabled(false);
    const std::vector<Case> cases = {
        {"attack and back, read only at the shot",
         0.25f,
         {{2, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {9, [](Figure& f) { f.animator->SetInteger("stage", 0); }}}},
        {"cut between states without a fade",
         0.0f,
         {{1, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {3, [](Figure& f) { f.animator->SetInteger("stage", 2); }},
          {6, [](Figure& f) { f.animator->SetInteger("stage", 1); }}}},
        {"a released part moved by others, then animated again",
         0.0f,
         {{2, [](Figure& f) { f.animator->SetInteger("stage", 2); }},
          {4,
           [](Figure& f) {
               f.m.armR->transform().SetLocalEulerAngles({0, 0, 45});
           }},
          {5,
           [](Figure& f) {
               f.m.body->transform().Rotate({0, 30, 0});
           }},
          {7, [](Figure& f) { f.animator->SetInteger("stage", 0); }}}},
        {"a part moved by others, animated for a frame nobody saw, then let go",
         0.0f,
         {{2, [](Figure& f) { f.animator->SetInteger("stage", 2); }},
          {4,
           [](Figure& f) {
               f.m.armR->transform().SetLocalEulerAngles({0, 0, 45});
           }},
          {6, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {7, [](Figure& f) { f.animator->SetInteger("stage", 2); }}}},
        {"a driver that turns an animated part now and then",
         0.5f,
         {{1, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {2,
           [](Figure& f) {
               f.m.armR->transform().SetLocalRotation({0.9f, 0.1f, 0, 0});
           }},
          {3,
           [](Figure& f) {
               f.m.armR->transform().SetLocalRotation({0.8f, 0.2f, 0, 0});
           }}}},
        {"state played by name mid-fade",
         1.0f,
         {{1, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {3, [](Figure& f) { f.animator->Play("Wave", 0.25f); }},
          {5, [](Figure& f) { f.animator->CrossFade("Attack", 0.5f); }}}},
        {"part replaced by a new one",
         0.0f,
         {{2, [](Figure& f) { f.m.armL->Destroy(); }},
          {4, [](Figure& f) { f.m.armL = &f.m.body->CreateChild("ArmL"); }}}},
        {"part moved out from under the figure",
         0.0f,
         {{3, [](Figure& f) { f.m.armR->SetParent(nullptr, true); }},
          {5, [](Figure& f) { f.animator->SetInteger("stage", 1); }}}},
        {"animator paused, then removed",
         0.0f,
         {{2, [](Figure& f) { f.animator->SetEnabled(false); }},
          {4, [](Figure& f) { f.animator->SetEnabled(true); }},
          {6, [](Figure& f) { f.animator->Destroy(); }}}},
        {"controller swapped",
         0.25f,
         {{2, [](Figure& f) { f.animator->SetInteger("stage", 1); }},
          {4, [](Figure& f) { f.animator->SetController(Controller(0.0f)); }}}},
    };
    for (const Case& c : cases) {
        Record lazy = Play(c, true);
        Record eager = Play(c, false);
        EXPECT_TRUE(lazy.deferredAtFirst) << c.name << ": nobody looked, the pose should wait";
        EXPECT_FALSE(eager.deferredAtFirst) << c.name;
        EXPECT_TRUE(SameBits(lazy.parts, eager.parts)) << c.name;
        EXPECT_TRUE(SameBits(lazy.shots, eager.shots)) << c.name;
    }
    // The attack's shots were read from a moving hand.
    Record attack = Play(cases[0], true);
    EXPECT_GE(attack.shots.size(), 3u);
    Log::SetStderrEnabled(true);
}

// Two animators on one part write in turn, the later one in the frame last, as when both
// wrote every update: whichever of them was bound to the part last.
TEST(DeferredPose, TwoAnimatorsOnOnePartKeepTheirOrder) {
    AnimationWorld world;
    Model m = world.MakeModel();
    auto up = MakeClip("Up", 1.0f, true);
    up->Track("ArmL").PositionKey(0.0f, {0, 5, 0});
    auto down = MakeClip("Down", 1.0f, true);
    down->Track("Body/ArmL").PositionKey(0.0f, {0, -5, 0});
    auto upController = std::make_shared<AnimatorController>();
    upController->AddState("Up", up);
    auto downController = std::make_shared<AnimatorController>();
    downController->AddState("Down", down);
    Animator& first = m.body->AddComponent<Animator>(upController);
    world.driver.Step();
    EXPECT_FLOAT_EQ(m.armL->transform().LocalPosition().y, 5.0f);
    Animator& second = m.root->AddComponent<Animator>(downController);
    world.driver.Step(2);
    EXPECT_FLOAT_EQ(m.armL->transform().LocalPosition().y, -5.0f);

    // A new arm, bound by the later animator first.
    m.armL->Destroy();
    world.driver.Step();
    SceneObject& arm = m.body->CreateChild("ArmL");
    second.Rebind();
    first.Rebind();
    world.driver.Step(2);
    EXPECT_FLOAT_EQ(arm.transform().LocalPosition().y, -5.0f);
}
