/*
 * Advances the engine frame by frame at the current frame time and feeds it scripted input between
 * frames.
 */
#include "platform/core/HeadlessDriver.h"

#include <cmath>

namespace platform {

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_.Step(frameTime_);
    }
}

void HeadlessDriver::StepSeconds(double seconds) {
    // Part of a frame counts as a whole one: 0.11 seconds at 1/60 runs 7 frames.
    int64_t target = engine_.time().realNanos() + Time::ToNanos(seconds);
    while (engine_.time().realNanos() < target) {
        engine_.Step(frameTime_);
    }
}

void HeadlessDriver::Click(glm::vec2 position) {
    PointerDown(position);
    Step();
    PointerUp(position);
    Step();
}

void HeadlessDriver::PressKey(Key key) {
    engine_.input().KeyDown(key);
    Step();
    engine_.input().KeyUp(key);
    Step();
}

}  // namespace platform
