/*
 * Aims once at launch and flies a fixed straight path; the tween kept in `move` is what the
 * trigger handler hands to HitAndGo on a hit.
 */
#include "units/SimpleBullet.h"

#include "platform/core/SceneObject.h"
#include "units/Monster.h"

void SimpleBullet::Launch(int level, platform::Ref<Monster> target, int damage,
                          bool targetIsEnemy) {
    Bullet::Launch(level, target, damage, targetIsEnemy);
    glm::vec3 start = transform().Position();
    glm::vec3 t = target->transform().Position();
    glm::vec3 aim{t.x, AIM_HEIGHT, t.z};
    glm::vec3 d = Direction(aim - start);
    // A zero direction gives LookAt nothing to face, so the rotation is left alone.
    if (d != glm::vec3(0.0f)) {
        transform().LookAt(aim);
    }
    move = Fly(start + d * FLIGHT_LENGTH);
}

void SimpleBullet::OnTriggerEnter(platform::Collider& other) {
    Monster* unit = OpposingUnit(other);
    if (unit != nullptr && unit->Hp() > 0) {
        HitAndGo(*unit, move);
    }
}
