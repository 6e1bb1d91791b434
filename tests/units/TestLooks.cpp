/*
 * Builds the templates the unit tests spawn from: animated looks, effects, and the parts that
 * units and projectiles need to be seen and hit. Controller makes the clips and the state machine,
 * Look puts a figure and a driver around them, and Looks repeats that for each level of a unit.
 * Clips find their targets by path, so the child names "Body" and "Body/Arm" must be the same in
 * Controller and Look. The builders passed to MakeTemplate capture by value because they outlive
 * the call that made them.
 */
#include "TestLooks.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/graphics/Outline.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/Text3D.h"
#include "platform/graphics/WorldImage.h"
#include "platform/physics/SphereCollider.h"
#include "units/GenericActionController.h"
#include "units/HandBullet.h"
#include "units/HeroActionController.h"
#include "units/LongHandMonsterActionController.h"
#include "units/Monster.h"
#include "units/SuperHeroActionController.h"

using platform::AnimationClip;

namespace {

// The identity rotation, as glm takes w first. The turning clips use it as the pose they start
// from.
const glm::quat REST{1.0f, 0.0f, 0.0f, 0.0f};

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

}  // namespace

platform::AnimatorControllerRef TestLooks::Controller(const LookOptions& o) {
    auto idle = Clip("Idle", 1.0f, true);
    // The same position that Look gives "Body", so the clip moves the figure around its resting
    // place and does not shift it. The victory clip does likewise.
    platform::ProceduralClips::Bob(*idle, "Body", {0.0f, 0.5f, 0.0f}, {0.0f, 0.05f, 0.0f});
    auto move = Clip("Move", 0.6f, true);
    platform::ProceduralClips::Swing(*move, "Body", REST, {1.0f, 0.0f, 0.0f}, 10.0f);
    auto run = Clip("Run", 0.4f, true);
    platform::ProceduralClips::Swing(*run, "Body", REST, {1.0f, 0.0f, 0.0f}, 20.0f);
    // The attack loops, so its event comes round again with each pass, while the skill clip plays
    // once.
    auto attack = Clip("Attack", o.attackLength, true);
    // The arm's two key times come from the hit: with the default 0.3 they are 0.15 and 0.3 s, so
    // the pose stays in step with the event when a test moves the hit.
    platform::ProceduralClips::Strike(*attack, "Body/Arm", REST, {1.0f, 0.0f, 0.0f}, -30.0f,
                                      o.attackHit * 0.5f, 60.0f, o.attackHit);
    // A long-hand look strikes with its hand alone.
    if (o.driver != DriverKind::LongHand) {
        attack->AddEvent(o.attackHit, "OnAttack");
    }
    auto skill = Clip("Skill", o.skillLength, false);
    platform::ProceduralClips::Strike(*skill, "Body/Arm", REST, {1.0f, 0.0f, 0.0f}, -60.0f,
                                      o.skillHit * 0.5f, 90.0f, o.skillHit);
    // The super-hero driver times its own skill hits, so an event here would add one more.
    if (o.driver != DriverKind::SuperHero && o.driver != DriverKind::LongHand) {
        skill->AddEvent(o.skillHit, "OnSkill");
    }
    auto die = Clip("Die", 0.8f, false);
    platform::ProceduralClips::Turn(*die, "Body", REST, {1.0f, 0.0f, 0.0f}, 90.0f, 0.0f, 0.6f);
    auto victory = Clip("Victory", 0.8f, true);
    platform::ProceduralClips::Bob(*victory, "Body", {0.0f, 0.5f, 0.0f}, {0.0f, 0.3f, 0.0f});

    auto c = std::make_shared<platform::AnimatorController>("test-look");
    c->AddInt("stage");
    c->AddState("Idle", idle);
    c->AddState("Move", move);
    c->AddState("Run", run);
    c->AddState("Attack", attack);
    c->AddState("Skill", skill);
    c->AddState("Die", die);
    c->AddState("Victory", victory);
    // The position in this array is the value of "stage": 0 is Idle, 2 is Attack, 5 is Die. It
    // differs from the order in which the states were added, with Victory before Die. "Run" is not
    // in it, so no stage value leads there.
    const char* byStage[] = {"Idle", "Move", "Attack", "Skill", "Victory", "Die"};
    // The bound must match the array above. The transitions leave from any state, so setting
    // "stage" is enough to switch.
    for (int stage = 0; stage < 6; ++stage) {
        c->AddAnyStateTransition(byStage[stage]).IfEquals("stage", stage);
    }
    return c;
}

platform::TemplateRef TestLooks::Look(const std::string& name, const LookOptions& options) {
    // Made once per look and shared by its instances, since the builder below holds the same
    // pointer.
    platform::AnimatorControllerRef controller = Controller(options);
    return platform::MakeTemplate(name, [controller, options](platform::SceneObject& root) {
        platform::SceneObject& body = root.CreateChild("Body");
        body.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        body.CreateChild("Arm").transform().SetLocalPosition({0.3f, 0.2f, 0.0f});
        root.AddComponent<platform::Animator>(controller);
        auto& outline = root.AddComponent<platform::Outline>();
        // Off until a drag turns it on.
        outline.SetEnabled(false);
        // Set by each case of the switch, because the launch points below are added through it
        // whatever the driver is.
        ActionController* driver = nullptr;
        switch (options.driver) {
            case DriverKind::Hero: {
                auto& hero = root.AddComponent<HeroActionController>();
                // A single entry that holds the body.
                hero.arrLevelObj.push_back({{body.ref()}});
                driver = &hero;
                break;
            }
            case DriverKind::Generic:
                driver = &root.AddComponent<GenericActionController>();
                break;
            case DriverKind::SuperHero:
                driver = &root.AddComponent<SuperHeroActionController>();
                break;
            case DriverKind::LongHand: {
                auto& longHand = root.AddComponent<LongHandMonsterActionController>();
                platform::SceneObject& arm = root.CreateChild("LongArm");
                arm.transform().SetLocalPosition({0.0f, 0.6f, 0.2f});
                platform::SceneObject& hand = root.CreateChild("Hand");
                hand.transform().SetLocalPosition({0.0f, 0.6f, 0.4f});
                // The trigger and the HandBullet sit on the hand itself, so the striking volume
                // moves with it. This is what deals the damage for a look whose clips carry no hit
                // events.
                auto& volume = hand.AddComponent<platform::SphereCollider>();
                volume.isTrigger = true;
                volume.radius = 0.25f;
                longHand.hand = hand.ref();
                longHand.arm = arm.ref();
                longHand.handCollider = platform::Ref<platform::Collider>(&volume);
                longHand.handBullet = platform::Ref<HandBullet>(&hand.AddComponent<HandBullet>());
                driver = &longHand;
                break;
            }
        }
        // Points stand 0.2 apart along x, the first at x 0, and are listed in index order, so
        // points[0] is "Point0". With a count of zero the list stays empty and a ranged unit uses
        // its default start.
        for (int i = 0; i < options.launchPoints; ++i) {
            platform::SceneObject& point = root.CreateChild("Point" + std::to_string(i));
            point.transform().SetLocalPosition({0.2f * static_cast<float>(i), 1.0f, 0.3f});
            driver->points.push_back(point.ref());
        }
    });
}

// The index in the result is the level the look is for, and the names end in it, as in
// "Melee-look0". A count of zero gives an empty list.
std::vector<platform::TemplateRef> TestLooks::Looks(const std::string& name, int levels,
                                                    const LookOptions& options) {
    std::vector<platform::TemplateRef> out;
    for (int i = 0; i < levels; ++i) {
        out.push_back(Look(name + "-look" + std::to_string(i), options));
    }
    return out;
}

EffectTemplate TestLooks::Effect(const std::string& name) {
    EffectTemplate fx;
    fx.prefab = platform::MakeTemplate(name, [](platform::SceneObject& root) {
        auto& particles = root.AddComponent<platform::ParticleEffect>();
        // Four particles in a burst of 0.1 s that live at most 0.2 s, so an effect is over soon
        // after it is shown.
        particles.settings.burst = 4;
        particles.settings.duration = 0.1f;
        particles.settings.lifetime = {0.1f, 0.2f};
    });
    // The height of 0.25 is what the level-up test expects to find under the pool.
    fx.position = {0.0f, 0.25f, 0.0f};
    return fx;
}

void TestLooks::DressUnit(platform::SceneObject& root, Monster& unit) {
    // The body reaches from 0.2 to 0.8 above the feet; the projectile tests choose their heights
    // to pass through it. It is not a trigger, unlike the volumes of the projectiles.
    auto& body = root.AddComponent<platform::SphereCollider>();
    body.center = {0.0f, 0.5f, 0.0f};
    body.radius = 0.3f;
    platform::SceneObject& bar = root.CreateChild("RootBar");
    bar.transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    unit.rootBar = bar.ref();
    unit.healthBar = platform::Ref<platform::WorldImage>(&bar.AddComponent<platform::WorldImage>());
    // The label hangs from the root and not from the bar, so showing or hiding one leaves the
    // other as it is.
    platform::SceneObject& label = root.CreateChild("Level");
    label.transform().SetLocalPosition({0.0f, 1.9f, 0.0f});
    unit.levelGO = label.ref();
    unit.levelText = platform::Ref<platform::Text3D>(&label.AddComponent<platform::Text3D>());
}

// A trigger reports overlaps without pushing the bodies it meets, so a projectile can fly on
// through units it may not hurt.
void TestLooks::AddTrigger(platform::SceneObject& root, float radius) {
    auto& volume = root.AddComponent<platform::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = radius;
}
