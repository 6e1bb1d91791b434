/*
 * Moves one tween through time and runs its callbacks on the way. Advance spends the frame's delta
 * on the delay first, adds the rest to the played time and hands that position to SeekTo, which
 * captures the start values once, has Evaluate write the current ones and ends rounds. A tween
 * inside a sequence skips Advance and reaches SeekTo through GoToNested and RewindNested instead.
 * A callback may kill the very tween it belongs to, which is why dead_ is tested again between
 * steps.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/log/Log.h"

namespace platform {

int64_t TweenCore::SecondsToNanos(float seconds) {
    // Written as a negated test so that NaN also gives 0.
    if (!(seconds > 0.0f)) {
        return 0;
    }
    // 0.3f is really about 0.300000012; times 1e6 that rounds to 300000, giving exactly
    // 300,000,000 ns.
    double micros = std::round(static_cast<double>(seconds) * 1e6);
    // NOLINTNEXTLINE(bugprone-integer-division): FOREVER in whole microseconds
    if (micros >= static_cast<double>(FOREVER / 1000)) {
        return FOREVER;
    }
    return static_cast<int64_t>(micros) * 1000;
}

TweenCore::TweenCore(int64_t durationNanos, Ease ease)
    : durationNanos_(std::max<int64_t>(durationNanos, 0)), ease_(ease) {}

void TweenCore::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
}

void TweenCore::SetTarget(Ref<Object> target) {
    target_ = std::move(target);
    // Tells a tween that was never bound from one whose target has gone: only the second must die.
    hasTarget_ = true;
}

int64_t TweenCore::SpanNanos() const {
    // A tween of no length plays once: looping it would never let a frame end.
    if (durationNanos_ == 0) {
        return 0;
    }
    if (loops_ < 0 || durationNanos_ > FOREVER / loops_) {
        return FOREVER;
    }
    return durationNanos_ * loops_;
}

bool TweenCore::TargetsAlive() const {
    return !hasTarget_ || target_.IsAlive();
}

bool TweenCore::IsBoundTo(const Object* object) const {
    return hasTarget_ && object != nullptr && target_.Get() == object;
}

int64_t TweenCore::Timeline(int64_t loop, int64_t inLoop) const {
    // With rounds of 1 s, 0.25 s into round 1 is 0.75 s on the timeline, so the way back retraces
    // the same eased curve.
    bool back = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    return back ? durationNanos_ - inLoop : inLoop;
}

double TweenCore::Progress(int64_t loop, int64_t inLoop) const {
    if (durationNanos_ == 0) {
        return 1.0;
    }
    double t = static_cast<double>(Timeline(loop, inLoop)) / static_cast<double>(durationNanos_);
    return EaseValue(ease_, t);
}

void TweenCore::Fire(const Callback& callback, const char* name) {
    if (!callback) {
        return;
    }
    // A copy, so a callback that replaces itself does not destroy the code that runs.
    Callback call = callback;
    // An exception stops here, so a throwing callback ends neither this tween nor the frame's
    // other tweens.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in tween ") + name + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in tween ") + name + ": unknown exception");
    }
}

void TweenCore::Advance(int64_t scaledDelta, int64_t realDelta, int64_t frame) {
    if (dead_ || nested_) {
        return;
    }
    // Comes before the pause test, so a paused tween still dies with its target.
    if (!TargetsAlive()) {
        DieSilently();
        return;
    }
    if (paused_ || frame <= createdFrame_) {
        return;
    }
    begun_ = true;
    int64_t delta = ignoreTimeScale_ ? realDelta : scaledDelta;
    if (delayed_ < delayNanos_) {
        delayed_ += delta;
        if (delayed_ < delayNanos_) {
            return;
        }
        // The part of the frame beyond the delay is played: a 0.5 s delay with 0.4 s waited and a
        // 0.2 s frame leaves 0.1 s.
        delta = delayed_ - delayNanos_;
        delayed_ = delayNanos_;
    }
    played_ = delta > FOREVER - played_ ? FOREVER : played_ + delta;
    SeekTo(played_, true);
    if (!dead_ && atEnd_) {
        Die();
    }
}

void TweenCore::SeekTo(int64_t position, bool fire) {
    const int64_t span = SpanNanos();
    position = std::clamp<int64_t>(position, 0, span);
    if (!started_) {
        // Set before Capture and OnStart, so a callback that completes the tween seeks again
        // without a second capture.
        started_ = true;
        head_ = 0;
        Capture();
        if (fire) {
            Fire(onStart_, "OnStart");
            if (dead_) {
                return;
            }
        }
    }
    const bool wasAtEnd = atEnd_;
    if (durationNanos_ == 0) {
        Evaluate(0, 0, fire);
        head_ = 0;
        completedLoops_ = 1;
        atEnd_ = true;
        if (fire && !dead_) {
            Fire(onUpdate_, "OnUpdate");
            if (!dead_ && !wasAtEnd) {
                Fire(onStepComplete_, "OnStepComplete");
            }
            if (!dead_ && !wasAtEnd) {
                Fire(onComplete_, "OnComplete");
            }
        }
        return;
    }
    if (position < head_) {
        // Backwards: only a sequence running a yoyo round back or rewinding does this.
        completedLoops_ = position / durationNanos_;
        atEnd_ = false;
        head_ = position;
        Evaluate(completedLoops_, position - completedLoops_ * durationNanos_, fire);
        if (fire && !dead_) {
            Fire(onUpdate_, "OnUpdate");
        }
        return;
    }
    // Forwards: end every round passed on the way, so a long frame misses no round's end.
    while (loops_ < 0 || completedLoops_ < loops_) {
        int64_t roundEnd = (completedLoops_ + 1) * durationNanos_;
        if (position < roundEnd) {
            break;
        }
        // With three rounds of 1 s, a seek from 0 to 2.5 s shows the ends of rounds 0 and 1 here,
        // then 0.5 s into round 2 below; OnStepComplete runs twice, OnUpdate once.
        Evaluate(completedLoops_, durationNanos_, fire);
        if (dead_) {
            return;
        }
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ == loops_) {
            head_ = span;
            atEnd_ = true;
            if (fire) {
                Fire(onUpdate_, "OnUpdate");
                if (!dead_) {
                    Fire(onStepComplete_, "OnStepComplete");
                }
                if (!dead_ && !wasAtEnd) {
                    Fire(onComplete_, "OnComplete");
                }
            }
            return;
        }
        if (fire) {
            Fire(onStepComplete_, "OnStepComplete");
            if (dead_) {
                return;
            }
        }
        if (position == roundEnd) {
            // Exactly on the boundary the finished round's end shows; the next begins later.
            head_ = position;
            if (fire) {
                Fire(onUpdate_, "OnUpdate");
            }
            return;
        }
    }
    head_ = position;
    Evaluate(completedLoops_, position - completedLoops_ * durationNanos_, fire);
    if (fire && !dead_) {
        Fire(onUpdate_, "OnUpdate");
    }
}

void TweenCore::Kill(bool complete) {
    if (dead_ || killing_) {
        return;
    }
    if (nested_) {
        Log::Warning("Kill of a tween inside a sequence ignored: kill the sequence");
        return;
    }
    // Makes a Kill from a callback run by the jump below return at once.
    killing_ = true;
    // With the target gone there is nothing left to write to, so the jump is skipped and only
    // OnKill runs.
    if (complete && TargetsAlive()) {
        if (loops_ >= 0) {
            SeekTo(SpanNanos(), true);
        } else {
            // Looping for ever: the end is the end of the round it is in.
            int64_t roundEnd =
                (head_ < 0 ? 0 : head_ / std::max<int64_t>(durationNanos_, 1) + 1) * durationNanos_;
            SeekTo(roundEnd, true);
            // SeekTo never marks an endless tween with a length as ended, so OnComplete runs here;
            // one of no length has already run it.
            if (!dead_ && !atEnd_) {
                atEnd_ = true;
                Fire(onComplete_, "OnComplete");
            }
        }
        if (dead_) {
            return;
        }
        atEnd_ = true;
    }
    Die();
}

void TweenCore::Die() {
    if (dead_) {
        return;
    }
    // Set first, so that a Kill from OnKill finds the tween dead and OnKill runs once.
    dead_ = true;
    OnDeath();
    Fire(onKill_, "OnKill");
}

void TweenCore::Abandon() {
    dead_ = true;
    Release();
}

void TweenCore::Release() {
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onStepComplete_ = nullptr;
    onComplete_ = nullptr;
    onKill_ = nullptr;
}

void TweenCore::GoToNested(int64_t local, bool fire) {
    int64_t position = local - delayNanos_;
    if (position < 0) {
        // Not reached yet: leave it untouched, or put it back to its start when played back.
        if (started_ && head_ > 0) {
            SeekTo(0, false);
        }
        return;
    }
    position = std::min(position, SpanNanos());
    // Nothing moved, so no callback repeats. A tween of no length stands at 0 both before and
    // after it plays, so atEnd_ tells the two apart.
    if (started_ && position == head_ && (durationNanos_ > 0 || atEnd_)) {
        return;
    }
    SeekTo(position, fire);
}

void TweenCore::RewindNested() {
    if (started_ && (head_ > 0 || atEnd_)) {
        SeekTo(0, false);
        // SeekTo marks a tween of no length as ended again; without this, GoToNested would skip it
        // in the next round.
        atEnd_ = false;
    }
}

}  // namespace platform
