/*
 * Each update adds the frame's delta, taken from the clock that matches the animator's update
 * mode, to a running sum and publishes it; exit zeroes both the sum and the parameter, so re-entry
 * counts afresh.
 */
#include "units/ResetTimer.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

void ResetTimer::OnStateUpdate(platform::Animator& animator,
                               const platform::AnimatorStateInfo& /*state*/) {
    const platform::Time& clock = animator.engine().time();
    time += animator.updateMode == platform::AnimatorUpdateMode::UnscaledTime
                ? clock.unscaledDeltaTime()
                : clock.deltaTime();
    animator.SetFloat(timerName, time);
}

void ResetTimer::OnStateExit(platform::Animator& animator,
                             const platform::AnimatorStateInfo& /*state*/) {
    time = 0.0f;
    animator.SetFloat(timerName, 0.0f);
}
