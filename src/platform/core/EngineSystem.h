#pragma once

namespace platform {

class Engine;

// A subsystem the frame loop drives at its fixed points (physics, animators, tweens,
// rendering). Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After input events and clocks, before anything of the frame runs.
    virtual void OnBeginFrame(Engine& /*engine*/) {}
    // After each fixed step's hooks and physics-step routines: trigger detection.
    virtual void OnFixedStep(Engine& /*engine*/) {}
    virtual void OnAnimate(Engine& /*engine*/) {}
    virtual void OnTweens(Engine& /*engine*/) {}
    virtual void OnRender(Engine& /*engine*/) {}
    // At the end of the frame, after deferred destroys.
    virtual void OnEndFrame(Engine& /*engine*/) {}
};

}  // namespace platform
