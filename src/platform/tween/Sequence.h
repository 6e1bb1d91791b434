#pragma once

#include "platform/tween/Tween.h"

namespace platform {

class SequenceCore;

// A handle to a sequence: tweens and callbacks on one timeline, played as one tween. Build
// it in the frame it is made (Tweens::NewSequence); placing anything once it has begun
// playing is refused with a warning. A placed tween belongs to the sequence from then on:
// kill the sequence, not the tween. Times are seconds from the sequence's start.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween placed.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float atTime, Callback callback);
};

}  // namespace platform
