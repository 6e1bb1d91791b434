/*
 * Turns a projectile kind's name into a template that builds the projectile on an empty root
 * object. Get looks up the look and the impact effect at once, so a missing look throws there, and
 * wraps them in a builder that runs later. That builder calls Build for the parts all kinds share,
 * and the fire arrow then goes through WireFire for its flames.
 */
#include "content/battle/ProjectileTemplates.h"

#include <stdexcept>
#include <vector>

#include <glm/common.hpp>

#include "content/battle/BattleEffects.h"
#include "content/battle/LookLibrary.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/physics/SphereCollider.h"
#include "services/AudioOutput.h"
#include "units/Arrow.h"
#include "units/FireArrow.h"
#include "units/LightningBall.h"
#include "units/SimpleBullet.h"

namespace content {
namespace {

constexpr float HIT_RADIUS = 0.2f;

// What differs between the kinds besides the component class and the look. The unit of speed
// depends on the class: LightningBall takes a duration, so a larger number makes it slower.
struct Flight {
    float speed;
    EffectTemplate impact;
};

template <class T>
T& Build(platform::SceneObject& root, const platform::Template& look, const Flight& flight) {
    // The look goes onto the root first; WireFire later searches for a child that this call
    // creates. The sound is fetched when a projectile is built, so the engine needs its
    // AudioOutput system by then.
    look.build(root);
    auto& bullet = root.AddComponent<T>();
    bullet.speed = flight.speed;
    bullet.destroyFx = flight.impact;
    bullet.destroySound = root.engine().System<AudioOutput>().Library().Get("impact");
    auto& collider = root.AddComponent<platform::SphereCollider>();
    collider.isTrigger = true;
    collider.radius = HIT_RADIUS;
    return bullet;
}

// Flames from warm orange at the first launcher level through crimson to violet at the last.
std::vector<ParticleGradient> FireColours() {
    const glm::vec4 keys[] = {
        {1.0f, 0.85f, 0.3f, 1.0f}, {1.0f, 0.3f, 0.35f, 1.0f}, {0.6f, 0.45f, 1.0f, 1.0f}};
    std::vector<ParticleGradient> out;
    for (int level = 0; level < ProjectileTemplates::FIRE_COLOURS; ++level) {
        // Spreads the levels evenly over t = 0 to 2, where 0 to 1 blends the first two keys and 1
        // to 2 the last two. With 14 colours, level 0 gives the first key exactly, level 6 gives
        // 12/13 in the first half, level 7 gives 14/13, so 1/13 into the second half, and level 13
        // gives 2, the last key.
        float t = 2.0f * static_cast<float>(level) /
                  static_cast<float>(ProjectileTemplates::FIRE_COLOURS - 1);
        glm::vec4 start =
            t < 1.0f ? glm::mix(keys[0], keys[1], t) : glm::mix(keys[1], keys[2], t - 1.0f);
        // The flame ends darker, redder and fully transparent: level 0 starts at (1, 0.85, 0.3, 1)
        // and ends at about (0.9, 0.3, 0.09, 0).
        glm::vec4 end = start * glm::vec4(0.9f, 0.35f, 0.3f, 0.0f);
        out.push_back({start, end});
    }
    return out;
}

// Hands the arrow its flame effects and the colour of each level. It has to run after Build, which
// creates the child searched for here; a look without that child throws instead of giving an arrow
// without flames.
void WireFire(FireArrow& arrow) {
    platform::SceneObject* fire = arrow.sceneObject().FindChild(looks::FIRE_FX);
    if (fire == nullptr) {
        throw std::runtime_error(std::string("the fire arrow's look has no \"") + looks::FIRE_FX +
                                 "\" child");
    }
    for (platform::ParticleEffect* fx : fire->GetComponentsInChildren<platform::ParticleEffect>()) {
        arrow.arrFireFx.emplace_back(fx);
    }
    arrow.colorByLevel = FireColours();
}

}  // namespace

// Each call makes a new template. The builders capture the look and the flight by value because
// they run after this method has returned.
platform::TemplateRef ProjectileTemplates::Get(const platform::Engine& engine,
                                               const std::string& kind) {
    const std::string name = "Projectile." + kind;
    if (kind == "SimpleBullet") {
        platform::TemplateRef look = LookLibrary::Get(engine, looks::PROJECTILE_BULLET);
        Flight flight{8.0f, BattleEffects::BulletImpact(engine)};
        return platform::MakeTemplate(name, [look, flight](platform::SceneObject& root) {
            Build<SimpleBullet>(root, *look, flight);
        });
    }
    if (kind == "Arrow") {
        platform::TemplateRef look = LookLibrary::Get(engine, looks::PROJECTILE_ARROW);
        Flight flight{10.0f, BattleEffects::ArrowImpact(engine)};
        return platform::MakeTemplate(name, [look, flight](platform::SceneObject& root) {
            Build<Arrow>(root, *look, flight);
        });
    }
    if (kind == "FireArrow") {
        platform::TemplateRef look = LookLibrary::Get(engine, looks::PROJECTILE_FIRE_ARROW);
        Flight flight{6.0f, BattleEffects::FireBlast(engine)};
        return platform::MakeTemplate(name, [look, flight](platform::SceneObject& root) {
            WireFire(Build<FireArrow>(root, *look, flight));
        });
    }
    if (kind == "LightningBall") {
        platform::TemplateRef look = LookLibrary::Get(engine, looks::PROJECTILE_LIGHTNING_BALL);
        // Its speed is the flight's duration in seconds.
        Flight flight{0.9f, BattleEffects::LightningImpact(engine)};
        return platform::MakeTemplate(name, [look, flight](platform::SceneObject& root) {
            Build<LightningBall>(root, *look, flight);
        });
    }
    throw std::invalid_argument("unknown projectile kind " + kind);
}

}  // namespace content
