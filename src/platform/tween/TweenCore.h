#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

// The state of one tween or sequence, shared by its handles and by the system that plays it.
// Time is kept in whole nanoseconds, like the engine's clocks, so a tween of 1 s played in
// frames of 0.1 s ends on the tenth frame exactly.
//
// A tween waits out its delay, then starts (captures its start values, OnStart), plays its
// rounds (OnUpdate each time it moves, OnStepComplete at the end of each round), completes
// (OnComplete) and dies (OnKill). It dies early when killed or when a target it is bound to
// is destroyed; then only OnKill runs. Subclasses say what is captured and written.
class TweenCore {
public:
    using Callback = std::function<void()>;
    static constexpr int64_t FOREVER = std::numeric_limits<int64_t>::max();

    // Seconds as game code writes them (0.3f) to whole microseconds, so that a float's last
    // bits do not push a tween's end a frame late. Negative counts as 0.
    static int64_t SecondsToNanos(float seconds);

    TweenCore(int64_t durationNanos, Ease ease);
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- Settings (take effect before the tween starts unless said otherwise) ------------
    Ease ease() const { return ease_; }
    void SetEase(Ease ease) { ease_ = ease; }
    int64_t delayNanos() const { return delayNanos_; }
    void SetDelay(int64_t nanos) { delayNanos_ = nanos < 0 ? 0 : nanos; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    // -1 (or less) loops for ever; 0 plays once.
    void SetLoops(int loops, LoopType type);
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    bool relative() const { return relative_; }
    void SetRelative(bool relative) { relative_ = relative; }
    void SetTarget(Ref<Object> target);
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    void SetOnStart(Callback f) { onStart_ = std::move(f); }
    void SetOnUpdate(Callback f) { onUpdate_ = std::move(f); }
    void SetOnStepComplete(Callback f) { onStepComplete_ = std::move(f); }
    void SetOnComplete(Callback f) { onComplete_ = std::move(f); }
    void SetOnKill(Callback f) { onKill_ = std::move(f); }

    // --- State --------------------------------------------------------------------------
    bool IsAlive() const { return !dead_; }
    // At its end: for a tween of its own, completed; inside a sequence, at the end of its span.
    bool IsAtEnd() const { return atEnd_; }
    bool IsStarted() const { return started_; }
    bool IsNested() const { return nested_; }
    // Played at least once by the system, so too late to join a sequence.
    bool HasBegun() const { return begun_; }
    int64_t durationNanos() const { return durationNanos_; }
    // Every round, delay excluded; FOREVER when looping for ever.
    int64_t SpanNanos() const;
    // Time played since the delay ended, up to the span.
    int64_t PlayedNanos() const { return head_ < 0 ? 0 : head_; }
    int64_t CompletedLoops() const { return completedLoops_; }
    int64_t createdFrame() const { return createdFrame_; }
    void SetCreatedFrame(int64_t frame) { createdFrame_ = frame; }

    // False once any target this tween (or a tween inside it) is bound to is gone.
    virtual bool TargetsAlive() const;
    // Bound to `object`, directly or through a tween inside it.
    virtual bool IsBoundTo(const Object* object) const;

    // --- Driving ------------------------------------------------------------------------
    // One frame of the system's tween phase. Tweens created in this frame wait for the next.
    void Advance(int64_t scaledDelta, int64_t realDelta, int64_t frame);
    // Kill: with `complete`, first jump to the end and run OnComplete. Then OnKill.
    void Kill(bool complete);
    // The target is gone: die with OnKill only.
    void DieSilently() { Die(); }
    // The engine is going: dead at once, no callback, nothing captured kept.
    void Abandon();
    // Drops the callbacks and value accessors of a dead tween, so what they captured is let go.
    // The system calls it outside any callback of the tween.
    virtual void Release();

    // --- Inside a sequence --------------------------------------------------------------
    void MarkNested() { nested_ = true; }
    // Moves to `local` seconds of the sequence's time after this tween's insertion point.
    void GoToNested(int64_t local, bool fire);
    // Back to the start values, without callbacks (a sequence beginning a round again).
    void RewindNested();

protected:
    // Captures the start (and end) values; called once, when the tween starts.
    virtual void Capture() = 0;
    // Writes the value of round `loop` at `inLoop` nanoseconds into it (0..duration).
    virtual void Evaluate(int64_t loop, int64_t inLoop, bool fire) = 0;
    virtual void OnDeath() {}

    void SetDurationNanos(int64_t nanos) { durationNanos_ = nanos; }
    // Position on the forward timeline: a yoyo's odd rounds run back.
    int64_t Timeline(int64_t loop, int64_t inLoop) const;
    // Eased progress 0..1 (beyond, for overshooting curves) of round `loop`.
    double Progress(int64_t loop, int64_t inLoop) const;
    void Fire(const Callback& callback, const char* name);
    bool dead() const { return dead_; }

private:
    void SeekTo(int64_t position, bool fire);
    void Die();

    int64_t durationNanos_;
    Ease ease_;
    int64_t delayNanos_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool ignoreTimeScale_ = false;
    bool relative_ = false;
    bool paused_ = false;
    bool hasTarget_ = false;
    Ref<Object> target_;

    Callback onStart_;
    Callback onUpdate_;
    Callback onStepComplete_;
    Callback onComplete_;
    Callback onKill_;

    int64_t createdFrame_ = 0;
    int64_t delayed_ = 0;  // delay waited so far
    int64_t played_ = 0;   // time since the delay ended, as the clock gave it
    int64_t head_ = -1;    // where the values stand; -1 until started
    int64_t completedLoops_ = 0;
    bool started_ = false;
    bool atEnd_ = false;
    bool dead_ = false;
    bool nested_ = false;
    bool begun_ = false;
    bool killing_ = false;
};

}  // namespace platform
