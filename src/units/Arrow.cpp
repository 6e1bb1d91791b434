/*
 * Turns a launch into one straight tween towards the spot where the target stands at that moment,
 * and lets a trigger contact cut the flight short.
 */
#include "units/Arrow.h"

#include "platform/core/SceneObject.h"
#include "units/Monster.h"

void Arrow::Launch(int level, platform::Ref<Monster> target, int damage, bool targetIsEnemy) {
    Bullet::Launch(level, target, damage, targetIsEnemy);
    glm::vec3 start = transform().Position();
    glm::vec3 t = target->transform().Position();
    glm::vec3 d = Direction({t.x - start.x, 0.0f, t.z - start.z});
    glm::vec3 aim{t.x, FLIGHT_HEIGHT, t.z};
    if (glm::vec3 to = aim - start; glm::dot(to, to) > 1e-10f) {
        transform().LookAt(aim);
    }
    // Levels off at the flight height as it goes.
    move = Fly({start.x + d.x * FLIGHT_LENGTH, FLIGHT_HEIGHT, start.z + d.z * FLIGHT_LENGTH});
}

void Arrow::OnTriggerEnter(platform::Collider& other) {
    Monster* unit = OpposingUnit(other);
    // A unit without hit points is flown through, so a fallen body does not use up the shot.
    if (unit != nullptr && unit->Hp() > 0) {
        HitAndGo(*unit, move);
    }
}
