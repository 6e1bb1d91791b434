#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class Animator;
class Engine;

// Advances every active animator once a frame, in the frame's animate phase (after the
// routines, before the tweens), by scaled or real delta time as each animator asks.
// Animators register themselves while active; one may stop or go away from inside another's
// event handler without upsetting the walk.
class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);  // the engine passes itself; nothing is kept

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t AnimatorCount() const;

    void OnAnimate(Engine& engine) override;

private:
    void Compact();

    std::vector<Animator*> animators_;  // nullptr: unregistered during a walk
    bool walking_ = false;
};

}  // namespace platform
