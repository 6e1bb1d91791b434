/*
 * Forwards timeline building from the handle to its SequenceCore, turning seconds into nanoseconds
 * on the way. The core decides whether a change is accepted; its answer is dropped here, so a
 * refused call still chains and shows only in the log. A negative time becomes 0 in
 * SecondsToNanos.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceCore.h"

namespace platform {
namespace {

// The base class stores the core as a TweenCore, so it is cast back here. An empty handle gives
// null, which makes the builders below do nothing.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
    return dynamic_cast<SequenceCore*>(core.get());
}

}  // namespace

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

Sequence& Sequence::Append(const Tween& tween) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->Append(tween.core());
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->Join(tween.core());
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->Insert(TweenCore::SecondsToNanos(atTime), tween.core());
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->AppendInterval(TweenCore::SecondsToNanos(seconds));
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->PrependInterval(TweenCore::SecondsToNanos(seconds));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, Callback callback) {
    if (SequenceCore* s = AsSequence(core_)) {
        s->InsertCallback(TweenCore::SecondsToNanos(atTime), std::move(callback));
    }
    return *this;
}

}  // namespace platform
