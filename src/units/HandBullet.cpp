/*
 * Deals the stored damage on each trigger contact with a living unit of the chosen side, without
 * ending itself, so one hand can strike repeatedly.
 */
#include "units/HandBullet.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "units/Monster.h"

void HandBullet::Init(int damage, bool targetIsEnemy) {
    this->damage = damage;
    this->targetIsEnemy = targetIsEnemy;
}

void HandBullet::OnTriggerEnter(platform::Collider& other) {
    auto* unit = other.sceneObject().GetComponent<Monster>();
    if (unit != nullptr && unit->Hp() > 0 && unit->IsEnemy() == targetIsEnemy) {
        unit->TakeDamage(damage);
    }
}
