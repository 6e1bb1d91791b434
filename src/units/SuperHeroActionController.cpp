/*
 * Turns commands for the unit into an integer animator parameter, and clip events back into hits
 * on the unit. The constructor registers the event handlers and OnCreate looks up the animator and
 * the outline; the methods that use them do nothing when the lookup found none. Both kinds of hit
 * must pass CanHit before they reach monster.
 */
#include "units/SuperHeroActionController.h"

#include <string>

#include "framework/ExtensionMethods.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Outline.h"
#include "units/Monster.h"

SuperHeroActionController::SuperHeroActionController() {
    RegisterAnimationEvent("OnAttack", [this](const platform::AnimationEvent&) { OnAttack(); });
    RegisterAnimationEvent("OnSkill", [this](const platform::AnimationEvent&) { OnSkill(); });
}

void SuperHeroActionController::OnCreate() {
    animator = platform::Ref<platform::Animator>(
        sceneObject().GetComponentInChildren<platform::Animator>(true));
    outline = platform::Ref<platform::Outline>(GetComponent<platform::Outline>());
}

void SuperHeroActionController::SetStage(HeroActionType stage) {
    if (animator) {
        animator->SetInteger("stage", static_cast<int>(stage));
    }
}

void SuperHeroActionController::Move(float /*speed*/) {
    SetStage(HeroActionType::Move);
}

void SuperHeroActionController::Attack() {
    SetStage(HeroActionType::Attack);
}

void SuperHeroActionController::Skill() {
    SetStage(HeroActionType::Skill);
    // Its skill clip carries no event; the blow lands a fixed time in.
    platform::Ref<SuperHeroActionController> self(this);
    // The callback holds a Ref and tests it first, since the controller may be gone 0.3 s later.
    // Going through OnSkill means CanHit is asked when the blow lands, not when the skill starts.
    Corvane::ExtensionMethods::Delay(*this, SKILL_HIT_DELAY, [self] {
        if (self) {
            self->OnSkill();
        }
    });
}

void SuperHeroActionController::Die() {
    SetStage(HeroActionType::Die);
    PlayDieSound();
}

void SuperHeroActionController::Victory() {
    SetStage(HeroActionType::Victory);
}

void SuperHeroActionController::SetOutline(bool enabled) {
    if (outline) {
        outline->SetEnabled(enabled);
    }
}

void SuperHeroActionController::PlayStage(HeroActionType stage) {
    std::string_view name = HeroActionTypeName(stage);
    // A stage without an animator state of that name leaves the current animation playing.
    if (animator && animator->HasState(name)) {
        animator->Play(name);
    }
}

void SuperHeroActionController::OnAttack() {
    if (CanHit()) {
        monster->OnAttack();
    }
}

void SuperHeroActionController::OnSkill() {
    if (CanHit()) {
        monster->OnSkill();
    }
}
