#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "units/EffectTemplate.h"

namespace platform {
class SoundClip;
}  // namespace platform

class Monster;

// Base of the projectiles. A projectile is a top-level copy of a template; it flies on its
// own, delivers its hit and destroys itself, showing its impact effect whenever it ends.
class Bullet : public platform::Component {
public:
    float speed = 5.0f;
    EffectTemplate destroyFx;                                 // may be absent
    std::shared_ptr<const platform::SoundClip> destroySound;  // may be absent

    // Stores the hit's values; the kinds then start their flights from where they stand.
    virtual void Launch(int level, platform::Ref<Monster> startTarget, int damage,
                        bool targetIsEnemy);
    virtual void OnHitTarget(Monster& target);

    bool TargetIsEnemy() const { return targetIsEnemy; }
    int32_t CarriedDamage() const { return damage; }

    void OnDestroyed() override;

protected:
    // The unit on `other`'s object when it belongs to the side this projectile hurts.
    Monster* OpposingUnit(platform::Collider& other) const;

    // Where the flights aim: normalised, or zero for a length of 1e-5 or less.
    static glm::vec3 Direction(glm::vec3 v);
    // Plays a straight flight to `end` at `speed` units per second, destroying the
    // projectile when it arrives.
    platform::Tween Fly(glm::vec3 end);
    // Hits `unit`, stops `flight` without completing it, and goes.
    void HitAndGo(Monster& unit, platform::Tween& flight);

    platform::Ref<Monster> startTarget;
    int32_t damage = 0;
    bool targetIsEnemy = true;
};
