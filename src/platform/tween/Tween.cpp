/*
 * Passes handle calls on to the shared TweenCore, where the state and the playing live. The
 * setters skip an empty handle and still return it; queries such as IsActive and Elapsed answer
 * false or zero for one. Times cross here between float seconds and the core's nanoseconds, and
 * callbacks are moved into the core.
 */
#include "platform/tween/Tween.h"

#include <limits>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenCore.h"

namespace platform {

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->SetEase(ease);
    }
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    std::optional<Ease> ease = EaseFromName(name);
    if (!ease) {
        Log::Warning("Unknown ease \"" + std::string(name) + "\"");
        return *this;
    }
    return SetEase(*ease);
}

// A negative or NaN delay becomes 0 in SecondsToNanos.
Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        core_->SetDelay(TweenCore::SecondsToNanos(seconds));
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        core_->SetLoops(loops, type);
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) {
        core_->SetIgnoreTimeScale(ignoreTimeScale);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_) {
        core_->SetRelative(relative);
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (core_) {
        core_->SetTarget(Ref<Object>(&target));
    }
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    if (core_) {
        core_->SetOnStart(std::move(callback));
    }
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    if (core_) {
        core_->SetOnUpdate(std::move(callback));
    }
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    if (core_) {
        core_->SetOnStepComplete(std::move(callback));
    }
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (core_) {
        core_->SetOnComplete(std::move(callback));
    }
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    if (core_) {
        core_->SetOnKill(std::move(callback));
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) {
        core_->Kill(complete);
    }
}

// A paused tween stops counting its delay as well as its play, but Advance still ends it when its
// target is lost.
void Tween::Pause() {
    if (core_) {
        core_->SetPaused(true);
    }
}

void Tween::Play() {
    if (core_) {
        core_->SetPaused(false);
    }
}

bool Tween::IsActive() const {
    return core_ && core_->IsAlive();
}

// IsActive also rules out a null core_, so it must come first. The answer is true during the delay
// too.
bool Tween::IsPlaying() const {
    return IsActive() && !core_->paused();
}

bool Tween::IsComplete() const {
    return core_ && core_->IsAtEnd();
}

float Tween::Elapsed() const {
    return core_ ? static_cast<float>(Time::ToSeconds(core_->PlayedNanos())) : 0.0f;
}

// Three rounds of 2 s give 2 s without includeLoops and 6 s with it. A tween of no length gives 0
// even when looping for ever, as its span is 0.
float Tween::Duration(bool includeLoops) const {
    if (!core_) {
        return 0.0f;
    }
    if (!includeLoops) {
        return static_cast<float>(Time::ToSeconds(core_->durationNanos()));
    }
    int64_t span = core_->SpanNanos();
    return span == TweenCore::FOREVER ? std::numeric_limits<float>::infinity()
                                      : static_cast<float>(Time::ToSeconds(span));
}

int Tween::CompletedLoops() const {
    return core_ ? static_cast<int>(core_->CompletedLoops()) : 0;
}

// The condition holds its own copy of the pointer rather than this, so the handle may go before
// the wait ends while the core stays alive.
WaitUntil Tween::WaitForCompletion() const {
    std::shared_ptr<TweenCore> core = core_;
    return WaitUntil{[core] { return core == nullptr || !core->IsAlive() || core->IsAtEnd(); }};
}

}  // namespace platform
