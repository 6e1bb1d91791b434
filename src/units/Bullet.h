#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace platform {
class SoundClip;
}  // namespace platform

class Monster;

// Base of the projectiles. A projectile is a top-level copy of a template; it flies on its
// own, delivers its hit and destroys itself, showing its impact effect whenever it ends.
class Bullet : public platform::Component {
public:
    float speed = 5.0f;
    platform::TemplateRef destroyFx;                          // may be absent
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

    platform::Ref<Monster> startTarget;
    int32_t damage = 0;
    bool targetIsEnemy = true;
};
