#pragma once

#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace platform {

// Runs an engine without window or sound, on a virtual clock: every frame takes exactly
// `frameTime` real seconds, so tests and simulations are reproducible.
class HeadlessDriver {
public:
    explicit HeadlessDriver(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}

    Engine& engine() { return engine_; }
    Time& time() { return engine_.time(); }
    double frameTime() const { return frameTime_; }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }
    void SetTimeScale(float scale) { engine_.time().SetTimeScale(scale); }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds);
    // One frame of any length, for hitches and real-time waits.
    void StepFrame(double realSeconds) { engine_.Step(realSeconds); }

    // A scripted pointer in window pixels (top-left origin). Each call is seen by the next
    // frame; Click presses, steps a frame and releases.
    void PointerDown(glm::vec2 position) { engine_.input().PointerDown(position); }
    void PointerMove(glm::vec2 position) { engine_.input().PointerMove(position); }
    void PointerUp(glm::vec2 position) { engine_.input().PointerUp(position); }
    void Click(glm::vec2 position);
    void PressKey(Key key);

private:
    Engine engine_;
    double frameTime_;
};

}  // namespace platform
