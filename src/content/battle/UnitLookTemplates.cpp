/*
 * Turns a registered look into a template that also carries its animation driver. UnitLook fetches
 * the look's template at once and wraps it in a build function, which builds the look, shrinks it
 * when it is too wide, adds the driver and then hands that driver the launch points. The order
 * matters, since measuring, driver wiring and point collection all search the objects the look's
 * own build creates. A missing part or unknown driver name throws out of the build function.
 */
#include "content/battle/UnitLookTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"
#include "looks/LookNames.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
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

// Walks depth first, parents before children, so the points come out in hierarchy order. The
// object passed in is not tested itself, and inactive children are included.
void CollectLaunchPoints(platform::SceneObject& object, Points& out) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        platform::SceneObject& child = object.Child(i);
        if (child.Name() == looks::LAUNCH_POINT) {
            out.push_back(child.ref());
        }
        CollectLaunchPoints(child, out);
    }
}

platform::SceneObject& RequirePart(platform::SceneObject& root, const char* name) {
    platform::SceneObject* part = root.FindDescendant(name);
    if (part == nullptr) {
        throw std::runtime_error("look \"" + root.Name() + "\" has no part \"" + name + "\"");
    }
    return *part;
}

// Both sounds are looked up by name in the engine's AudioOutput library, so that system is needed
// when a hero look is built.
ActionController& AddHero(platform::SceneObject& root) {
    auto& hero = root.AddComponent<HeroActionController>();
    hero.arrLevelObj.push_back(HeroObjectPerLevel{{RequirePart(root, "Model").ref()}});
    const platform::SoundLibrary& sounds = root.engine().System<AudioOutput>().Library();
    hero.attackSound = sounds.Get("attack");
    hero.skillSound = sounds.Get("skill");
    return hero;
}

ActionController& AddLongHand(platform::SceneObject& root) {
    auto& longHand = root.AddComponent<LongHandMonsterActionController>();
    platform::SceneObject& hand = RequirePart(root, looks::LOOK_HAND);
    auto& collider = hand.AddComponent<platform::SphereCollider>();
    collider.isTrigger = true;
    collider.radius = HAND_HIT_RADIUS;
    longHand.hand = hand.ref();
    longHand.arm = RequirePart(root, looks::LOOK_ARM).ref();
    // The collider and the HandBullet both sit on the hand object, so the hit volume follows the
    // hand.
    longHand.handCollider = platform::Ref<platform::Collider>(&collider);
    longHand.handBullet = platform::Ref<HandBullet>(&hand.AddComponent<HandBullet>());
    longHand.ratio = looks::LONG_ARM_RATIO;
    return longHand;
}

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

// Any type other than Melee gets the ranged look.
int LookKind(MonsterType type) {
    return type == MonsterType::Melee ? looks::LOOK_MELEE : looks::LOOK_RANGED;
}

// What a figure holds may reach over its cell's edge, as a raised sword does; the figure
// itself (body, wings, cape, aura) stays inside.
constexpr std::array<std::string_view, 14> HELD_PARTS{"Blade", "Guard", "Grip",  "Pommel", "Hammer",
                                                      "Club",  "Mace",  "Staff", "Gun",    "Bow",
                                                      "Arrow", "Sight", "Tube",  "Shield"};

// Matches by prefix and case, so "BladeLeft" counts as held but "LeftBlade" does not.
bool IsHeld(const std::string& name) {
    return std::any_of(HELD_PARTS.begin(), HELD_PARTS.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

// Only ever raises `reach`, so the caller must start it at 0. A held object returns before its
// children are visited, which leaves out everything attached to it.
void Reach(const platform::SceneObject& object, const glm::mat4& toRoot, float& reach) {
    if (IsHeld(object.Name())) {
        return;
    }
    for (const platform::MeshRenderer* part : object.GetComponents<platform::MeshRenderer>()) {
        if (!part->mesh) {
            continue;
        }
        const platform::MeshBounds b = part->mesh->Bounds();
        // Going through world space and back cancels the root's own position, turn and scale,
        // leaving the corners in the root's units.
        const glm::mat4 m = toRoot * part->transform().LocalToWorld();
        // Each bit of `corner` picks min or max on one axis: 5 is binary 101, giving max x, min y,
        // max z.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec4 p = m * glm::vec4((corner & 1) != 0 ? b.max.x : b.min.x,
                                              (corner & 2) != 0 ? b.max.y : b.min.y,
                                              (corner & 4) != 0 ? b.max.z : b.min.z, 1.0f);
            // Height is ignored and the axes are taken apart, not as a diagonal: a corner at (0.3,
            // 1.2, -0.5) gives 0.5.
            reach = std::max({reach, std::abs(p.x), std::abs(p.z)});
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.Child(i).ActiveSelf()) {
            Reach(object.Child(i), toRoot, reach);
        }
    }
}

}  // namespace

// A look with no measurable mesh gives 0.
float UnitLookTemplates::HalfWidth(const platform::SceneObject& root) {
    float reach = 0.0f;
    Reach(root, glm::inverse(root.transform().LocalToWorld()), reach);
    return reach;
}

platform::TemplateRef UnitLookTemplates::UnitLook(const platform::Engine& engine, MonsterType type,
                                                  int level, const LookData& look,
                                                  float maxHalfWidth) {
    platform::TemplateRef model = LookLibrary::Get(engine, looks::LookName(LookKind(type), level));
    // The lambda captures copies, so it does not depend on the caller's `look` staying alive.
    return platform::MakeTemplate(
        model->name, [model, look, maxHalfWidth](platform::SceneObject& root) {
            // The look's root holds its Animator and its (disabled) Outline; the driver goes
            // beside them.
            model->build(root);
            if (maxHalfWidth > 0.0f) {
                float reach = HalfWidth(root);
                platform::SceneObject* figure = root.FindDescendant("Model");
                // As maxHalfWidth is above 0 here, passing this test also means `reach` is not
                // zero in the division below.
                if (figure != nullptr && reach > maxHalfWidth) {
                    platform::Transform& t = figure->transform();
                    // Multiplies the scale Model already has: a reach of 0.6 against a limit of
                    // 0.42 gives a factor of 0.7.
                    t.SetLocalScale(t.LocalScale() * (maxHalfWidth / reach));
                }
            }
            ActionController& driver = AddDriver(root, look.driver);
            CollectLaunchPoints(root, driver.points);
        });
}

}  // namespace content
