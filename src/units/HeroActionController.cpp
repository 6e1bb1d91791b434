/*
 * Drives a look by writing the action's number to the animator's "stage" parameter and passes the
 * clips' hit events on to the unit. The action methods start an animation, and OnAttack and
 * OnSkill follow from its events once CanHit agrees. Attack and skill sounds are split between
 * these two moments by the unit's kind, so each kind sounds once per action.
 */
#include "units/HeroActionController.h"

#include <algorithm>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Outline.h"
#include "units/Monster.h"

namespace {

const std::string STAGE = "stage";

}  // namespace

HeroActionController::HeroActionController() {
    RegisterAnimationEvent("OnAttack", [this](const platform::AnimationEvent&) { OnAttack(); });
    RegisterAnimationEvent("OnSkill", [this](const platform::AnimationEvent&) { OnSkill(); });
}

void HeroActionController::OnCreate() {
    // Only this object is searched, so the animator must sit beside this component and not on a
    // child.
    animator = platform::Ref<platform::Animator>(GetComponent<platform::Animator>());
    outline = platform::Ref<platform::Outline>(GetComponent<platform::Outline>());
}

int HeroActionController::MaxLevel() const {
    int best = -1;
    for (const HeroObjectPerLevel& entry : arrLevelObj) {
        // The cast comes before the subtraction, so an entry without items gives -1 instead of
        // wrapping round. Sizes 3 and 5 give 4.
        best = std::max(best, static_cast<int>(entry.items.size()) - 1);
    }
    return best;
}

bool HeroActionController::UnitIsRanged() const {
    return monster && monster->Type() == MonsterType::Ranged;
}

void HeroActionController::Move(float /*speed*/) {
    if (animator) {
        animator->SetInteger(STAGE, static_cast<int>(HeroActionType::Move));
    }
}

void HeroActionController::Attack() {
    if (animator) {
        animator->SetInteger(STAGE, static_cast<int>(HeroActionType::Attack));
    }
    // A ranged look sounds its attack when the shot leaves instead.
    if (monster && !UnitIsRanged()) {
        PlaySound(attackSound);
    }
}

void HeroActionController::Skill() {
    if (animator) {
        animator->SetInteger(STAGE, static_cast<int>(HeroActionType::Skill));
    }
    if (monster && !UnitIsRanged()) {
        PlaySound(skillSound);
    }
}

void HeroActionController::Die() {
    if (animator) {
        animator->SetInteger(STAGE, static_cast<int>(HeroActionType::Die));
    }
    PlayDieSound();
}

void HeroActionController::Victory() {
    if (animator) {
        animator->SetInteger(STAGE, static_cast<int>(HeroActionType::Victory));
    }
}

void HeroActionController::SetOutline(bool enabled) {
    if (outline) {
        outline->SetEnabled(enabled);
    }
}

void HeroActionController::PlayStage(HeroActionType stage) {
    std::string_view name = HeroActionTypeName(stage);
    // Jumps straight to the state and leaves "stage" as it was, unlike the action methods.
    if (animator && animator->HasState(name)) {
        animator->Play(name);
    }
}

void HeroActionController::OnAttack() {
    if (!CanHit()) {
        return;
    }
    // Comes after CanHit, so a shot whose target is lost before the event makes no sound.
    if (UnitIsRanged()) {
        PlaySound(attackSound);
    }
    monster->OnAttack();
}

void HeroActionController::OnSkill() {
    if (!CanHit()) {
        return;
    }
    if (UnitIsRanged()) {
        PlaySound(skillSound);
    }
    monster->OnSkill();
}
