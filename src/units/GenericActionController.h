#pragma once

#include "platform/animation/AnimationEventReceiver.h"
#include "units/ActionController.h"

namespace platform {
class Animator;
class Outline;
}  // namespace platform

// Drives its look by playing states by name ("Run", "Attack", "Skill", "Die", "Victory").
class GenericActionController : public ActionController, public platform::AnimationEventReceiver {
public:
    GenericActionController();
    void Move(float speed) override;
    void Attack() override;
    void Skill() override;
    void Die() override;
    void Victory() override;
    void SetOutline(bool enabled) override;
    void PlayStage(HeroActionType stage) override;

    // Hit moments, called by the clips' events.
    void OnAttack();
    void OnSkill();

    void OnCreate() override;

private:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Outline> outline;
};
