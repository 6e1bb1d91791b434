#pragma once

#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"
#include "units/SuperHeroActionController.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

class HandBullet;

// A look that strikes with a stretching arm: each Attack thrusts the hand out to the target
// and back while the hand's hit volume is on for the outward half.
class LongHandMonsterActionController : public SuperHeroActionController {
public:
    static constexpr float ATTACK_ANIM_TIME = 0.25f;

    platform::Ref<platform::SceneObject> hand;
    platform::Ref<platform::SceneObject> arm;
    platform::Ref<platform::Collider> handCollider;
    platform::Ref<HandBullet> handBullet;
    float ratio = 1.0f;

    HeroActionType ActionType() const { return actionType; }

    void Move(float speed) override;
    void Attack() override;
    void Die() override;
    void Victory() override;

    void OnStart() override;

private:
    platform::Routine Strike();

    HeroActionType actionType = HeroActionType::Idle;
    platform::Tween moveHandTween;
    glm::vec3 handStartLocalPos{0.0f};
    glm::vec3 armStartLocalPos{0.0f};
};
