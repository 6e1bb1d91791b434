#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

class Object;
class TweenCore;

// A handle to a tween: cheap to copy, all copies name the same tween. An empty handle (the
// default) is allowed: its setters do nothing and it is never active. Setters return the
// handle so they chain; those about the start (delay, relative) count only before it starts.
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    bool IsValid() const { return core_ != nullptr; }

    Tween& SetEase(Ease ease);
    // By the ease's name ("OutQuad"); an unknown name is logged and the ease kept.
    Tween& SetEase(std::string_view name);
    Tween& SetDelay(float seconds);
    // `loops` rounds; -1 loops until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: plays on real time, so it runs on while the game is paused by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The end value counts from the start value instead.
    Tween& SetRelative(bool relative = true);
    // Binds the tween to a scene object or component: it dies with it (OnKill only).
    Tween& SetTarget(Object& target);

    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    Tween& OnKill(Callback callback);

    // Stops it where it is; with `complete`, first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Alive: neither completed nor killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played since the delay ended, every round counted.
    float Elapsed() const;
    // Seconds of one round, or of every round (infinity when looping for ever).
    float Duration(bool includeLoops = false) const;
    int CompletedLoops() const;

    // `co_await tween.WaitForCompletion();` goes on in the first frame after the tween has
    // completed or died (at once for an empty handle).
    WaitUntil WaitForCompletion() const;

    const std::shared_ptr<TweenCore>& core() const { return core_; }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace platform
