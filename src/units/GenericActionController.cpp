/*
 * Plays animation states by name and passes the clips' hit events on to the unit. The constructor
 * registers the events and OnCreate finds the animator and outline that the action methods use.
 * Attack and Skill only start a clip; the unit hears of the hit when the clip's event fires and
 * CanHit agrees.
 */
#include "units/GenericActionController.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Outline.h"
#include "units/Monster.h"

namespace {

// A look that lacks the state keeps playing what it was playing.
void PlayIfPresent(const platform::Ref<platform::Animator>& animator, std::string_view state) {
    if (animator && animator->HasState(state)) {
        animator->Play(state);
    }
}

}  // namespace

GenericActionController::GenericActionController() {
    RegisterAnimationEvent("OnAttack", [this](const platform::AnimationEvent&) { OnAttack(); });
    RegisterAnimationEvent("OnSkill", [this](const platform::AnimationEvent&) { OnSkill(); });
}

void GenericActionController::OnCreate() {
    // Own animator first, else the first one below.
    animator = platform::Ref<platform::Animator>(
        sceneObject().GetComponentInChildren<platform::Animator>(true));
    outline = platform::Ref<platform::Outline>(GetComponent<platform::Outline>());
}

void GenericActionController::Move(float /*speed*/) {
    PlayIfPresent(animator, "Run");
}

void GenericActionController::Attack() {
    PlayIfPresent(animator, "Attack");
}

void GenericActionController::Skill() {
    PlayIfPresent(animator, "Skill");
}

void GenericActionController::Die() {
    PlayIfPresent(animator, "Die");
    // Sounds even when the look has no "Die" state.
    PlayDieSound();
}

void GenericActionController::Victory() {
    PlayIfPresent(animator, "Victory");
}

void GenericActionController::SetOutline(bool enabled) {
    if (outline) {
        outline->SetEnabled(enabled);
    }
}

void GenericActionController::PlayStage(HeroActionType stage) {
    // Uses the enum's own names, so the Move stage asks for "Move" here, while the Move method
    // asks for "Run".
    PlayIfPresent(animator, HeroActionTypeName(stage));
}

void GenericActionController::OnAttack() {
    if (CanHit()) {
        monster->OnAttack();
    }
}

void GenericActionController::OnSkill() {
    if (CanHit()) {
        monster->OnSkill();
    }
}
