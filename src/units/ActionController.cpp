/*
 * Holds what the animation drivers share: the test a hit moment must pass, and sounds sent through
 * the battle context, which are dropped when the engine has no such context.
 */
#include "units/ActionController.h"

#include "platform/core/SceneObject.h"
#include "units/IBattleContext.h"
#include "units/Monster.h"

bool ActionController::CanHit() const {
    return sceneObject().ActiveInHierarchy() && monster && monster->TargetOK();
}

void ActionController::PlaySound(const std::shared_ptr<const platform::SoundClip>& clip) const {
    if (!clip) {
        return;
    }
    if (IBattleContext* context = IBattleContext::Find(engine())) {
        context->PlaySound(clip, 1.0f);
    }
}

void ActionController::PlayDieSound() const {
    if (IBattleContext* context = IBattleContext::Find(engine())) {
        context->PlaySound(context->GetRandomDieSound(), 0.5f);
    }
}
