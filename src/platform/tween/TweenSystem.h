#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class Engine;
class Object;
class TweenCore;

// Plays every live tween in the engine's tween phase, in the order they were made, each on
// the scaled or the real clock as it asks. A tween made during a frame (in a hook, a
// routine or another tween's callback) first moves in the next frame's tween phase.
// Callbacks may make and kill tweens freely while the phase runs.
class TweenSystem final : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    // Quitting: live tweens are dropped without callbacks, their targets being gone too.
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void OnTweens(Engine& engine) override;

    Engine& engine() const { return *engine_; }
    // The ease of new tweens that name none; out-quad unless changed.
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // Takes a new tween into play and hands out its handle.
    Tween Add(std::shared_ptr<TweenCore> core);
    // Kills every tween bound to `target`, sequences holding one included; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    // Tweens alive and not inside a sequence.
    size_t ActiveCount() const;

private:
    void Sweep();

    Engine* engine_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    int64_t lastScaledNanos_;
    int64_t lastRealNanos_;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace platform
