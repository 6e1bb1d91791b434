/*
 * Shared machinery of the projectiles: Launch stores the hit's values, Fly starts a tween that
 * destroys the object on arrival, and trigger handlers can filter contacts through OpposingUnit
 * and finish with HitAndGo. Arrival and hit alike end in destroying the scene object, after which
 * OnDestroyed shows the impact effect and plays its sound.
 */
#include "units/Bullet.h"

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/VFXPool.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "units/IBattleContext.h"
#include "units/Monster.h"

void Bullet::Launch(int /*level*/, platform::Ref<Monster> target, int damage, bool targetIsEnemy) {
    startTarget = std::move(target);
    this->damage = damage;
    this->targetIsEnemy = targetIsEnemy;
}

void Bullet::OnHitTarget(Monster& target) {
    target.TakeDamage(damage);
}

Monster* Bullet::OpposingUnit(platform::Collider& other) const {
    // A projectile on its way out has already delivered its one hit.
    if (sceneObject().IsDestroying()) {
        return nullptr;
    }
    auto* unit = other.sceneObject().GetComponent<Monster>();
    if (unit == nullptr || unit->IsEnemy() != targetIsEnemy) {
        return nullptr;
    }
    return unit;
}

glm::vec3 Bullet::Direction(glm::vec3 v) {
    float length = glm::length(v);
    return length <= 1e-5f ? glm::vec3(0.0f) : v / length;
}

platform::Tween Bullet::Fly(glm::vec3 end) {
    platform::Ref<platform::SceneObject> self = sceneObject().ref();
    // The negated test also refuses a NaN speed, before it can become the divisor of the duration.
    if (!(speed > 0.0f)) {
        platform::Log::Error("projectile \"" + sceneObject().Name() + "\" has no speed");
        sceneObject().Destroy();
        return {};
    }
    float duration = glm::distance(transform().Position(), end) / speed;
    // The callback holds a reference and tests it, because the projectile may be gone by the time
    // the tween completes.
    auto arrive = [self] {
        if (self) {
            self->Destroy();
        }
    };
    return platform::Tweens::Move(transform(), end, duration).OnComplete(arrive);
}

void Bullet::HitAndGo(Monster& unit, platform::Tween& flight) {
    OnHitTarget(unit);
    flight.Kill(false);
    sceneObject().Destroy();
}

void Bullet::OnDestroyed() {
    // The sound hangs on the effect: with no destroyFx, destroySound is not played either.
    if (!destroyFx) {
        return;
    }
    if (platform::VFXPool* pool = platform::VFXPool::Find(engine())) {
        pool->Spawn(*destroyFx.prefab, transform().Position(), destroyFx.rotation);
    }
    if (destroySound) {
        if (IBattleContext* context = IBattleContext::Find(engine())) {
            context->PlaySound(destroySound, 0.5f);
        }
    }
}
