/*
 * Supplies the look a unit wears: the template registered with the engine for that kind and level
 * if there is one, otherwise a figure put together from simple meshes. The figure's builder puts
 * an animator, an outline, a body and an action driver on the root, and the driver name in the
 * LookSpec decides which of two controller styles the animator gets. Both styles draw on one set
 * of procedural clips, built on first use and shared from then on.
 */
#include "content/battle/UnitLooks.h"

#include <array>
#include <memory>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Outline.h"
#include "platform/physics/SphereCollider.h"
#include "services/AudioOutput.h"
#include "units/GenericActionController.h"
#include "units/HandBullet.h"
#include "units/HeroActionController.h"
#include "units/LongHandMonsterActionController.h"
#include "units/SuperHeroActionController.h"

namespace content {
namespace {

using platform::AnimationClip;
using platform::ProceduralClips;

// Used twice: the builder rests the body here and the bobbing clips take it as their base. If the
// two differed, the body would jump when such a clip starts.
constexpr glm::vec3 BODY_REST{0.0f, 0.6f, 0.0f};
const glm::quat NO_TURN{1.0f, 0.0f, 0.0f, 0.0f};

// Hit moments of the attack clips: the blow lands a little after the middle of the swing.
constexpr float MELEE_ATTACK_LENGTH = 0.8f;
constexpr float MELEE_HIT_TIME = 0.35f;
constexpr float RANGED_ATTACK_LENGTH = 1.1f;
constexpr float RANGED_HIT_TIME = 0.55f;

struct Clips {
    std::shared_ptr<AnimationClip> idle, move, meleeAttack, rangedAttack, skill, victory, die;
};

// The lambda runs on the first call and later calls return the same clips. An event or curve added
// to one afterwards would reach every figure that uses it.
const Clips& SharedClips() {
    static const Clips clips = [] {
        Clips c;
        c.idle = std::make_shared<AnimationClip>("Idle", 1.2f, true);
        ProceduralClips::Bob(*c.idle, "Body", BODY_REST, {0.0f, 0.03f, 0.0f});
        c.move = std::make_shared<AnimationClip>("Move", 0.4f, true);
        ProceduralClips::Bob(*c.move, "Body", BODY_REST, {0.0f, 0.12f, 0.0f});
        c.meleeAttack = std::make_shared<AnimationClip>("Attack", MELEE_ATTACK_LENGTH, true);
        // Strike takes the same time constant as the event below, which keeps the blow and
        // "OnAttack" together when the constant changes.
        ProceduralClips::Strike(*c.meleeAttack, "Body", NO_TURN, {1.0f, 0.0f, 0.0f}, -15.0f, 0.2f,
                                35.0f, MELEE_HIT_TIME);
        c.meleeAttack->AddEvent(MELEE_HIT_TIME, "OnAttack");
        c.rangedAttack = std::make_shared<AnimationClip>("Attack", RANGED_ATTACK_LENGTH, true);
        ProceduralClips::Squash(*c.rangedAttack, "Body", glm::vec3(1.0f), 0.15f);
        c.rangedAttack->AddEvent(RANGED_HIT_TIME, "OnAttack");
        c.skill = std::make_shared<AnimationClip>("Skill", 1.0f, false);
        ProceduralClips::Swing(*c.skill, "Body", NO_TURN, {0.0f, 1.0f, 0.0f}, 180.0f);
        c.skill->AddEvent(0.5f, "OnSkill");
        c.victory = std::make_shared<AnimationClip>("Victory", 0.6f, true);
        ProceduralClips::Bob(*c.victory, "Body", BODY_REST, {0.0f, 0.3f, 0.0f});
        c.die = std::make_shared<AnimationClip>("Die", 0.5f, false);
        ProceduralClips::Turn(*c.die, "Body", NO_TURN, {1.0f, 0.0f, 0.0f}, -85.0f, 0.0f, 0.4f);
        return c;
    }();
    return clips;
}

// Both controller styles call this, so they offer the same state names. The flag changes just the
// clip behind "Attack", so a driver can use that name for either kind.
void AddStates(platform::AnimatorController& controller, bool ranged) {
    const Clips& c = SharedClips();
    controller.AddState("Idle", c.idle);
    controller.AddState("Move", c.move);
    controller.AddState("Run", c.move);
    controller.AddState("Attack", ranged ? c.rangedAttack : c.meleeAttack);
    controller.AddState("Skill", c.skill);
    controller.AddState("Victory", c.victory);
    controller.AddState("Die", c.die);
}

// The "stage" drivers: every stage value has an any-state transition to its state.
platform::AnimatorControllerRef StageController(bool ranged) {
    auto make = [](bool r) {
        auto controller = std::make_shared<platform::AnimatorController>(r ? "Look.Stage.Ranged"
                                                                           : "Look.Stage.Melee");
        controller->AddInt("stage", 0);
        AddStates(*controller, r);
        // A state's position here is its stage number: 0 Idle, 1 Move, 2 Attack, 3 Skill, 4
        // Victory, 5 Die. Reordering the array renumbers the stages, and each name must be one
        // that AddStates adds. "Run" has no number.
        const std::array<const char*, 6> states = {"Idle",  "Move",    "Attack",
                                                   "Skill", "Victory", "Die"};
        for (int stage = 0; stage < static_cast<int>(states.size()); ++stage) {
            controller->AddAnyStateTransition(states[static_cast<size_t>(stage)])
                .IfEquals("stage", stage);
        }
        return platform::AnimatorControllerRef(std::move(controller));
    };
    // The first call builds this controller and the next one, and animators of the same kind then
    // share one object.
    static const platform::AnimatorControllerRef melee = make(false);
    static const platform::AnimatorControllerRef rangedController = make(true);
    return ranged ? rangedController : melee;
}

// The state-name driver plays its states itself.
platform::AnimatorControllerRef NamedController(bool ranged) {
    auto make = [](bool r) {
        auto controller = std::make_shared<platform::AnimatorController>(r ? "Look.Named.Ranged"
                                                                           : "Look.Named.Melee");
        AddStates(*controller, r);
        return platform::AnimatorControllerRef(std::move(controller));
    };
    static const platform::AnimatorControllerRef melee = make(false);
    static const platform::AnimatorControllerRef rangedController = make(true);
    return ranged ? rangedController : melee;
}

// The level wraps round a palette of seven, and from level 7 on the colour is mixed 35% towards
// white. Melee level 9 takes entry 9 % 7 = 2, (0.95, 0.55, 0.15), and becomes about (0.97, 0.71,
// 0.45). Level 16 gives that same colour, as the mix is applied once. The level must not be
// negative.
glm::vec4 LookColour(MonsterType type, int level) {
    static const std::array<glm::vec4, 7> melee = {
        glm::vec4(0.25f, 0.45f, 0.95f, 1), glm::vec4(0.3f, 0.75f, 0.35f, 1),
        glm::vec4(0.95f, 0.55f, 0.15f, 1), glm::vec4(0.15f, 0.15f, 0.18f, 1),
        glm::vec4(0.95f, 0.5f, 0.75f, 1),  glm::vec4(0.95f, 0.85f, 0.2f, 1),
        glm::vec4(0.55f, 0.3f, 0.2f, 1)};
    static const std::array<glm::vec4, 7> ranged = {
        glm::vec4(0.95f, 0.7f, 0.4f, 1), glm::vec4(0.35f, 0.8f, 0.55f, 1),
        glm::vec4(0.85f, 0.2f, 0.2f, 1), glm::vec4(0.2f, 0.2f, 0.3f, 1),
        glm::vec4(0.6f, 0.6f, 0.65f, 1), glm::vec4(0.6f, 0.05f, 0.1f, 1),
        glm::vec4(0.95f, 0.9f, 0.5f, 1)};
    const auto& palette = type == MonsterType::Melee ? melee : ranged;
    glm::vec4 c = palette[static_cast<size_t>(level) % palette.size()];
    // The second round of looks is paler.
    if (level >= static_cast<int>(palette.size())) {
        c = glm::mix(c, glm::vec4(1.0f), 0.35f);
    }
    return c;
}

void BuildPlaceholder(platform::SceneObject& root, MonsterType type, int level,
                      const LookSpec& look) {
    platform::Engine& engine = root.engine();
    platform::MeshCache& meshes = engine.System<platform::GraphicsSystem>().Meshes();
    bool ranged = type == MonsterType::Ranged;
    // This flag picks both the controller here and the driver further down. They have to agree,
    // because the named controller has no "stage" parameter.
    bool named = look.driver == "GenericActionController";

    root.AddComponent<platform::Animator>(named ? NamedController(ranged)
                                                : StageController(ranged));
    root.AddComponent<platform::Outline>().SetEnabled(false);

    // The clips find what they move by the name "Body", so the two must be renamed together. The
    // visor is a child of the body and follows its motion.
    platform::SceneObject& body = root.CreateChild("Body");
    body.transform().SetLocalPosition(BODY_REST);
    body.AddComponent<platform::MeshRenderer>(meshes.Capsule(0.28f, 1.1f), LookColour(type, level));
    platform::SceneObject& visor = body.CreateChild("Visor");
    visor.transform().SetLocalPosition({0.0f, 0.28f, 0.22f});
    visor.AddComponent<platform::MeshRenderer>(meshes.Box({0.3f, 0.1f, 0.1f}),
                                               glm::vec4(0.95f, 0.95f, 0.9f, 1.0f));

    // Each branch below sets this pointer, and the muzzle step at the end relies on it. A driver
    // name that matches no test gets SuperHeroActionController instead of an error.
    ActionController* driver = nullptr;
    if (look.driver == "HeroActionController") {
        auto& hero = root.AddComponent<HeroActionController>();
        hero.arrLevelObj.push_back(HeroObjectPerLevel{{body.ref()}});
        const platform::SoundLibrary& sounds = engine.System<AudioOutput>().Library();
        hero.attackSound = sounds.Get("attack");
        hero.skillSound = sounds.Get("skill");
        driver = &hero;
    } else if (named) {
        driver = &root.AddComponent<GenericActionController>();
    } else if (look.driver == "LongHandMonsterActionController") {
        auto& longHand = root.AddComponent<LongHandMonsterActionController>();
        platform::SceneObject& arm = root.CreateChild("Arm");
        arm.transform().SetLocalPosition({0.0f, 0.75f, 0.2f});
        arm.AddComponent<platform::MeshRenderer>(meshes.Box({0.1f, 0.1f, 1.0f}),
                                                 LookColour(type, level));
        // The box is 1.0 deep, so the z scale stands for the arm's length, 0.2 at rest. The hand
        // hangs on the root and not on the arm, so this scale does not distort it.
        arm.transform().SetLocalScale({1.0f, 1.0f, 0.2f});
        platform::SceneObject& hand = root.CreateChild("Hand");
        hand.transform().SetLocalPosition({0.0f, 0.75f, 0.3f});
        hand.AddComponent<platform::MeshRenderer>(meshes.Sphere(0.14f),
                                                  glm::vec4(0.95f, 0.95f, 0.9f, 1.0f));
        auto& collider = hand.AddComponent<platform::SphereCollider>();
        collider.isTrigger = true;
        // The hit volume is wider than the visible hand, 0.25 against 0.14. As a trigger it
        // reports contact without pushing anything.
        collider.radius = 0.25f;
        longHand.hand = hand.ref();
        longHand.arm = arm.ref();
        longHand.handCollider = platform::Ref<platform::Collider>(&collider);
        longHand.handBullet = platform::Ref<HandBullet>(&hand.AddComponent<HandBullet>());
        driver = &longHand;
    } else {
        driver = &root.AddComponent<SuperHeroActionController>();
    }
    // The launch points belong to the base driver, so a ranged figure gets its muzzle whichever
    // driver was chosen.
    if (ranged) {
        platform::SceneObject& muzzle = root.CreateChild("Muzzle");
        muzzle.transform().SetLocalPosition({0.0f, 0.8f, 0.4f});
        driver->points.push_back(muzzle.ref());
    }
}

}  // namespace

std::string UnitLooks::TemplateName(MonsterType type, int level) {
    return std::string("Look.") + (type == MonsterType::Melee ? "Melee." : "Ranged.") +
           std::to_string(level);
}

platform::TemplateRef UnitLooks::UnitLook(platform::Engine& engine, MonsterType type, int level,
                                          const LookSpec& look) {
    // A registered look is returned as it stands. The LookSpec, driver name included, counts for
    // the placeholder alone.
    if (platform::TemplateRef real = engine.FindTemplate(TemplateName(type, level))) {
        return real;
    }
    return PlaceholderLook(type, level, look);
}

platform::TemplateRef UnitLooks::PlaceholderLook(MonsterType type, int level,
                                                 const LookSpec& look) {
    // The arguments are captured by copy, so the template does not depend on the caller's LookSpec
    // staying alive.
    return platform::MakeTemplate(look.name, [type, level, look](platform::SceneObject& root) {
        BuildPlaceholder(root, type, level, look);
    });
}

}  // namespace content
