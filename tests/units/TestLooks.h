#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "units/EffectTemplate.h"

class Monster;

// Small stand-ins for the real looks: a figure of two parts with an Animator whose states
// are "Idle", "Move", "Run", "Attack", "Skill", "Die" and "Victory", driven by the integer
// "stage", and clip events "OnAttack" / "OnSkill" at the hit moments.
enum class DriverKind { Hero, Generic, SuperHero, LongHand };

struct LookOptions {
    DriverKind driver = DriverKind::Hero;
    float attackLength = 0.5f;  // looping attack clip
    float attackHit = 0.3f;     // its "OnAttack" event
    float skillLength = 0.6f;
    float skillHit = 0.2f;  // "OnSkill" (none for the super-hero driver, which times its own)
    int launchPoints = 0;   // children "Point0", "Point1", ... listed in points
};

class TestLooks {
public:
    static platform::AnimatorControllerRef Controller(const LookOptions& options);
    static platform::TemplateRef Look(const std::string& name, const LookOptions& options);
    static std::vector<platform::TemplateRef> Looks(const std::string& name, int levels,
                                                    const LookOptions& options);
    // An effect with a short burst of particles.
    static EffectTemplate Effect(const std::string& name);

    // A unit template: the kind's component with one look per level, a body volume of
    // radius 0.3 at 0.5 above its feet, a bar, a level label and effects. `setup` may
    // adjust the unit (projectiles, speeds) as a template would.
    using UnitSetup = std::function<void(platform::SceneObject& root, Monster& unit)>;
    template <class Kind>
    static platform::TemplateRef Unit(const std::string& name, int levels,
                                      const LookOptions& options, UnitSetup setup = {}) {
        auto looks = Looks(name, levels, options);
        auto hit = Effect(name + "-hit");
        auto levelUp = Effect(name + "-levelup");
        return platform::MakeTemplate(name, [=](platform::SceneObject& root) {
            Kind& unit = root.AddComponent<Kind>();
            unit.arrActionControllerPrefab = looks;
            unit.hitFx = hit;
            unit.levelUpFx = levelUp;
            DressUnit(root, unit);
            if (setup) {
                setup(root, unit);
            }
        });
    }

    // A projectile template of a Bullet kind with a trigger ball of `radius`.
    template <class Kind>
    static platform::TemplateRef Projectile(const std::string& name, float speed,
                                            float radius = 0.15f) {
        auto impact = Effect(name + "-impact");
        return platform::MakeTemplate(name, [=](platform::SceneObject& root) {
            Kind& bullet = root.AddComponent<Kind>();
            bullet.speed = speed;
            bullet.destroyFx = impact;
            AddTrigger(root, radius);
        });
    }

private:
    static void DressUnit(platform::SceneObject& root, Monster& unit);
    static void AddTrigger(platform::SceneObject& root, float radius);
};
