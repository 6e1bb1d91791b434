#pragma once

#include "platform/animation/AnimationEventReceiver.h"
#include "units/ActionController.h"

namespace platform {
class Animator;
class Outline;
}  // namespace platform

// Drives its look through "stage"; its skill lands 0.3 s after it starts.
class SuperHeroActionController : public ActionController, public platform::AnimationEventReceiver {
public:
    SuperHeroActionController();
    static constexpr float SKILL_HIT_DELAY = 0.3f;

    void Move(float speed) override;
    void Attack() override;
    void Skill() override;
    void Die() override;
    void Victory() override;
    void SetOutline(bool enabled) override;
    void PlayStage(HeroActionType stage) override;

    // Hit moments, called by the clips' events (and by the delayed skill).
    void OnAttack();
    void OnSkill();

    void OnCreate() override;

protected:
    void SetStage(HeroActionType stage);

private:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Outline> outline;
};
