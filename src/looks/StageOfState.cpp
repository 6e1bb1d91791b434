/*
 * Writes the stage number given at construction into the animator's LookAnimations::STAGE integer
 * whenever its state is entered.
 */
#include "looks/StageOfState.h"

#include "looks/LookAnimations.h"
#include "platform/animation/Animator.h"

namespace looks {

void StageOfState::OnStateEnter(platform::Animator& animator,
                                const platform::AnimatorStateInfo& /*state*/) {
    animator.SetInteger(LookAnimations::STAGE, stage_);
}

}  // namespace looks
