/*
 * Makes the template of a unit at one level: the registered model with the animation driver its
 * data names. UnitLook resolves the model at once, and its build function later builds the model,
 * adds the driver through AddDriver and gives it the launch points. The model has to come first,
 * because the hero and long-hand drivers and the launch points are wired to parts found by name in
 * the finished hierarchy.
 */
#include "content/battle/UnitLookTemplates.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"
#include "looks/LookNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/SphereCollider.h"
#include "services/AudioOutput.h"
#include "units/GenericActionController.h"
#include "units/HandBullet.h"
#include "units/HeroActionController.h"
#include "units/LongHandMonsterActionController.h"
#include "units/SuperHeroActionController.h"

namespace content {
namespace {

// The hand's hit volume, a little larger than the hand it rides on.
constexpr float HAND_HIT_RADIUS = 0.2f;

using Points = std::vector<platform::Ref<platform::SceneObject>>;

// Walks the tree depth first and appends each match before its own children, so the points come
// out in hierarchy order. The object it is called on is not tested itself, only what lies below
// it.
void CollectLaunchPoints(platform::SceneObject& object, Points& out) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        platform::SceneObject& child = object.Child(i);
        if (child.Name() == LAUNCH_POINT) {
            out.push_back(child.ref());
        }
        CollectLaunchPoints(child, out);
    }
}

// A missing part stops the build with the look and the part named, in place of a null reference in
// the driver.
platform::SceneObject& RequirePart(platform::SceneObject& root, const char* name) {
    platform::SceneObject* part = root.FindDescendant(name);
    if (part == nullptr) {
        throw std::runtime_error("look \"" + root.Name() + "\" has no part \"" + name + "\"");
    }
    return *part;
}

ActionController& AddHero(platform::SceneObject& root) {
    auto& hero = root.AddComponent<HeroActionController>();
    // A single level entry is enough, as each template holds the model of one level only.
    hero.arrLevelObj.push_back(HeroObjectPerLevel{{RequirePart(root, "Model").ref()}});
    const platform::SoundLibrary& sounds = root.engine().System<AudioOutput>().Library();
    hero.attackSound = sounds.Get("attack");
    hero.skillSound = sounds.Get("skill");
    return hero;
}

ActionController& AddLongHand(platform::SceneObject& root) {
    auto& longHand = root.AddComponent<LongHandMonsterActionController>();
    // The collider and the HandBullet go on the hand and not on the root, so that the hit volume
    // moves with the hand.
    platform::SceneObject& hand = RequirePart(root, LOOK_HAND);
    auto& collider = hand.AddComponent<platform::SphereCollider>();
    collider.isTrigger = true;
    collider.radius = HAND_HIT_RADIUS;
    longHand.hand = hand.ref();
    longHand.arm = RequirePart(root, LOOK_ARM).ref();
    longHand.handCollider = platform::Ref<platform::Collider>(&collider);
    longHand.handBullet = platform::Ref<HandBullet>(&hand.AddComponent<HandBullet>());
    longHand.ratio = LONG_ARM_RATIO;
    return longHand;
}

// Returns the common base, so the caller can set the launch points without knowing which driver
// was added. An unknown name throws std::invalid_argument.
ActionController& AddDriver(platform::SceneObject& root, const std::string& driver) {
    if (driver == "HeroActionController") {
        return AddHero(root);
    }
    if (driver == "GenericActionController") {
        return root.AddComponent<GenericActionController>();
    }
    if (driver == "SuperHeroActionController") {
        return root.AddComponent<SuperHeroActionController>();
    }
    if (driver == "LongHandMonsterActionController") {
        return AddLongHand(root);
    }
    throw std::invalid_argument("unknown animation driver " + driver);
}

// The same mapping ValidateDriver uses, so the look that was checked at start is the one built
// here.
int LookKind(MonsterType type) {
    return type == MonsterType::Melee ? LOOK_MELEE : LOOK_RANGED;
}

}  // namespace

platform::TemplateRef UnitLookTemplates::UnitLook(const platform::Engine& engine, MonsterType type,
                                                  int level, const LookData& look) {
    platform::TemplateRef model = LookLibrary::Get(engine, LookName(LookKind(type), level));
    // The template keeps the model's registered name, not the figure's name from the look data.
    // Both captures are copies, so the catalogue entry need not outlive this call.
    return platform::MakeTemplate(model->name, [model, look](platform::SceneObject& root) {
        // The look's root holds its Animator and its (disabled) Outline; the driver goes
        // beside them.
        model->build(root);
        ActionController& driver = AddDriver(root, look.driver);
        CollectLaunchPoints(root, driver.points);
    });
}

}  // namespace content
