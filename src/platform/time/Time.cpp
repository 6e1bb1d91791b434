/*
 * Advances a real and a scaled clock each frame and deals out the fixed steps. BeginFrame comes
 * first, then NextFixedStep until it returns false, which also puts deltaTime back to the frame's
 * value.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>

namespace platform {

int64_t Time::ToNanos(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(NANOS_PER_SECOND)));
}

float Time::deltaTime() const {
    if (inFixedStep_) {
        return fixedDeltaTime();
    }
    return static_cast<float>(ToSeconds(scaledDeltaNanos_));
}

void Time::BeginFrame(int64_t realDeltaNanos) {
    realDeltaNanos = std::max<int64_t>(realDeltaNanos, 0);
    ++frameCount_;
    realDeltaNanos_ = realDeltaNanos;
    realNanos_ += realDeltaNanos;
    // Only the scaled clock and the fixed steps see the cap; real time gets the full frame.
    int64_t capped = std::min(realDeltaNanos, maxDeltaNanos_);
    scaledDeltaNanos_ =
        static_cast<int64_t>(std::llround(static_cast<double>(capped) * timeScale_));
    scaledNanos_ += scaledDeltaNanos_;
    fixedAccumulator_ += scaledDeltaNanos_;
    fixedStepsThisFrame_ = 0;
}

bool Time::NextFixedStep() {
    if (fixedAccumulator_ < FIXED_STEP_NANOS) {
        inFixedStep_ = false;
        return false;
    }
    // From an empty accumulator, a 333 ms frame at scale 1 owes 16 steps: 8 run and the remaining
    // 173 ms are dropped, though scaledNanos_ keeps them.
    if (fixedStepsThisFrame_ >= MAX_FIXED_STEPS_PER_FRAME) {
        // Too far behind: drop the backlog rather than spiral.
        fixedAccumulator_ = 0;
        inFixedStep_ = false;
        return false;
    }
    fixedAccumulator_ -= FIXED_STEP_NANOS;
    ++fixedStepsThisFrame_;
    ++fixedStepCount_;
    inFixedStep_ = true;
    return true;
}

}  // namespace platform
