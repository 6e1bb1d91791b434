/*
 * Plays tweens and callbacks placed on one timeline, whose length grows as they are added. When
 * the sequence starts, Capture sorts the items; Evaluate then turns a round and a time in it into
 * a position, moves the tweens there and fires the callbacks passed since lastPosition_. CanChange
 * refuses building from then on, so nothing is added to items_ while it is walked. Placed tweens
 * are driven through GoToNested and RewindNested, and die with the sequence.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace platform {

SequenceCore::SequenceCore() : TweenCore(0, Ease::Linear) {}

bool SequenceCore::CanChange(const char* what) const {
    if (IsStarted() || HasBegun() || !IsAlive()) {
        Log::Warning(std::string("Sequence.") + what + " ignored: the sequence has begun playing");
        return false;
    }
    return true;
}

bool SequenceCore::Place(int64_t at, const std::shared_ptr<TweenCore>& tween) {
    if (tween == nullptr) {
        Log::Warning("Sequence: an empty tween cannot be placed");
        return false;
    }
    if (tween.get() == this || tween->IsNested() || tween->HasBegun() || tween->IsStarted() ||
        !tween->IsAlive()) {
        Log::Warning("Sequence: a tween that has begun playing or sits in a sequence cannot join");
        return false;
    }
    if (tween->loops() < 0) {
        Log::Warning("Sequence: a tween looping for ever plays once inside a sequence");
        tween->SetLoops(1, tween->loopType());
    }
    at = std::max<int64_t>(at, 0);
    tween->MarkNested();
    items_.push_back(Item{at, tween, nullptr});
    lastPlacedAt_ = at;
    // The tween's own delay and rounds count towards its end: placed at 3 s with a 1 s delay and
    // two rounds of 2 s, it ends at 8 s. The sequence grows only when that is later than its
    // present end.
    int64_t end = at + tween->delayNanos() + tween->SpanNanos();
    SetDurationNanos(std::max(durationNanos(), end));
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    return CanChange("Append") && Place(durationNanos(), tween);
}

// Uses the last tween's start, not its end; intervals appended and callbacks inserted since then
// leave it unchanged.
bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    return CanChange("Join") && Place(lastPlacedAt_, tween);
}

bool SequenceCore::Insert(int64_t at, const std::shared_ptr<TweenCore>& tween) {
    return CanChange("Insert") && Place(at, tween);
}

bool SequenceCore::AppendInterval(int64_t nanos) {
    if (!CanChange("AppendInterval")) {
        return false;
    }
    SetDurationNanos(durationNanos() + std::max<int64_t>(nanos, 0));
    return true;
}

bool SequenceCore::PrependInterval(int64_t nanos) {
    if (!CanChange("PrependInterval")) {
        return false;
    }
    nanos = std::max<int64_t>(nanos, 0);
    for (Item& item : items_) {
        item.at += nanos;
    }
    // Shifted too, so a later Join still lines up with the last tween.
    lastPlacedAt_ += nanos;
    SetDurationNanos(durationNanos() + nanos);
    return true;
}

bool SequenceCore::AppendCallback(Callback callback) {
    return InsertCallback(durationNanos(), std::move(callback));
}

bool SequenceCore::InsertCallback(int64_t at, Callback callback) {
    if (!CanChange("InsertCallback")) {
        return false;
    }
    at = std::max<int64_t>(at, 0);
    items_.push_back(Item{at, nullptr, std::move(callback)});
    SetDurationNanos(std::max(durationNanos(), at));
    return true;
}

// One lost target fails the whole sequence, and Advance then ends it rather than playing on with a
// part missing.
bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) {
        return false;
    }
    return std::all_of(items_.begin(), items_.end(),
                       [](const Item& i) { return i.tween == nullptr || i.tween->TargetsAlive(); });
}

bool SequenceCore::IsBoundTo(const Object* object) const {
    if (TweenCore::IsBoundTo(object)) {
        return true;
    }
    return std::any_of(items_.begin(), items_.end(), [object](const Item& i) {
        return i.tween != nullptr && i.tween->IsBoundTo(object);
    });
}

void SequenceCore::Capture() {
    // Time order, insertion order among equals: what comes first is written first, so a
    // tween that follows another on the same value starts from where that one ended.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::Evaluate(int64_t loop, int64_t inLoop, bool fire) {
    const int64_t duration = durationNanos();
    int64_t position = Timeline(loop, inLoop);
    if (ease() != Ease::Linear && duration > 0) {
        // Bends the position on the timeline, on top of the tweens' own eases. Back and elastic
        // eases can leave [0, 1], so the result is clamped.
        double k = EaseValue(ease(), static_cast<double>(position) / static_cast<double>(duration));
        position =
            std::clamp<int64_t>(std::llround(k * static_cast<double>(duration)), 0, duration);
    }
    if (loop != lastLoop_) {
        // A new round starts from rewound content, except for Yoyo, which runs on from where the
        // last round stopped.
        if (lastLoop_ >= 0 && loopType() != LoopType::Yoyo) {
            Rewind();
        }
        lastLoop_ = loop;
    }
    const bool forward = position >= lastPosition_;
    // Stop at each callback passed, so it sees the tweens placed before it as they stand at
    // its time, and those after it not yet begun.
    const int64_t from = lastPosition_;
    // The starting point is left out and the end point counted, so a callback on a stop does not
    // fire twice: moving from 2 to 5 passes one at 5 but not at 2, and moving from 5 to 2 the
    // reverse.
    auto passed = [&](const Item& item) {
        return item.tween == nullptr && (forward ? (from < item.at && item.at <= position)
                                                 : (position <= item.at && item.at < from));
    };
    const size_t n = items_.size();
    // A callback may end the sequence, so dead() is tested before each item is touched.
    for (size_t k = 0; k < n && !dead(); ++k) {
        Item& item = items_[forward ? k : n - 1 - k];
        if (!passed(item)) {
            continue;
        }
        MoveTweens(item.at, forward, fire, k);
        if (fire && !dead()) {
            Fire(item.callback, "sequence callback");
        }
    }
    if (!dead()) {
        MoveTweens(position, forward, fire, n);
    }
    lastPosition_ = position;
}

void SequenceCore::MoveTweens(int64_t position, bool forward, bool fire, size_t stop) {
    const size_t n = items_.size();
    for (size_t k = 0; k < stop && !dead(); ++k) {
        Item& item = items_[forward ? k : n - 1 - k];
        if (item.tween != nullptr) {
            // Local time is negative while the item still lies ahead, which GoToNested takes as
            // not reached: at position 2 s, an item at 3 s gets -1 s.
            item.tween->GoToNested(position - item.at, fire);
        }
    }
}

void SequenceCore::Rewind() {
    // Back to front, so a value several tweens share ends at the first one's start.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].tween != nullptr) {
            items_[i].tween->RewindNested();
        }
    }
    // Lies before the start, so a callback at 0 counts as passed again in the next round.
    lastPosition_ = -1;
}

// Nested tweens skip Advance and refuse Kill, so their end has to come from the sequence.
void SequenceCore::OnDeath() {
    for (Item& item : items_) {
        if (item.tween != nullptr) {
            item.tween->DieSilently();
        }
    }
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (Item& item : items_) {
        if (item.tween != nullptr) {
            item.tween->Release();
        }
    }
    items_.clear();
}

}  // namespace platform
