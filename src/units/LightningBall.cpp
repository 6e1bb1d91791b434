/*
 * Runs a two-part tween sequence, growth first and travel second, and destroys the ball when the
 * sequence completes or when a trigger contact hits an opposing unit.
 */
#include "units/LightningBall.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "units/Monster.h"

void LightningBall::Launch(int level, platform::Ref<Monster> target, int damage,
                           bool targetIsEnemy) {
    Bullet::Launch(level, target, damage, targetIsEnemy);
    glm::vec3 start = transform().Position();
    glm::vec3 t = target->transform().Position();
    glm::vec3 aim{t.x, AIM_HEIGHT, t.z};
    glm::vec3 d = Direction(aim - start);
    // With the aim point at the start there is no direction: the ball keeps its rotation and the
    // travel leads back to its own position.
    if (d != glm::vec3(0.0f)) {
        transform().LookAt(aim);
    }
    transform().SetLocalScale(glm::vec3(START_SCALE));
    platform::Ref<platform::SceneObject> self = sceneObject().ref();
    auto arrive = [self] {
        if (self) {
            self->Destroy();
        }
    };
    // Here `speed` is the travel's duration in seconds.
    move = platform::Tweens::NewSequence();
    // At speed 5 the 10 units take 5 seconds, so a larger value means a slower ball.
    move.Append(platform::Tweens::Scale(transform(), 1.0f, GROW_SECONDS))
        .Append(platform::Tweens::Move(transform(), start + d * FLIGHT_LENGTH, speed));
    move.OnComplete(arrive);
}

void LightningBall::OnHitTarget(Monster& target) {
    target.TakeDamage(damage * DAMAGE_FACTOR);
}

void LightningBall::OnTriggerEnter(platform::Collider& other) {
    // Dead opposing units stop it too.
    if (Monster* unit = OpposingUnit(other)) {
        HitAndGo(*unit, move);
    }
}
