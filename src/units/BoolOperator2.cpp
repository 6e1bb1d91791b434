/*
 * Writes the negated status on entry and again on each state update, so a value set elsewhere in
 * between is overwritten.
 */
#include "units/BoolOperator2.h"

#include "platform/animation/Animator.h"

void BoolOperator2::OnStateEnter(platform::Animator& animator,
                                 const platform::AnimatorStateInfo& /*state*/) {
    animator.SetBool(boolName, !status);
}

void BoolOperator2::OnStateUpdate(platform::Animator& animator,
                                  const platform::AnimatorStateInfo& /*state*/) {
    animator.SetBool(boolName, !status);
}
