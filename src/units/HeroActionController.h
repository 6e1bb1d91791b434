#pragma once

#include <memory>
#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "units/ActionController.h"
#include "units/HeroObjectPerLevel.h"

namespace platform {
class Animator;
class Outline;
class SoundClip;
}  // namespace platform

// Drives its look through the state machine's integer parameter "stage". A melee look sounds
// its attack when the attack starts, a ranged look when the shot leaves.
class HeroActionController : public ActionController, public platform::AnimationEventReceiver {
public:
    HeroActionController();
    std::vector<HeroObjectPerLevel> arrLevelObj;  // must not be empty
    std::shared_ptr<const platform::SoundClip> attackSound;
    std::shared_ptr<const platform::SoundClip> skillSound;

    // The largest items.size() - 1 over arrLevelObj.
    int MaxLevel() const;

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
    bool UnitIsRanged() const;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Outline> outline;
};
