/*
 * Builds up a clip: tracks are found by path with a linear search, and events are inserted in time
 * order. Both AddEvent overloads end in the same range check and insertion, and return the clip so
 * that calls can be chained.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(length_ > 0.0f)) {
        throw std::invalid_argument("AnimationClip '" + name_ + "' needs a length above 0");
    }
}

PartTrack& AnimationClip::Track(const std::string& path) {
    for (PartTrack& t : tracks_) {
        if (t.path == path) {
            return t;
        }
    }
    tracks_.emplace_back();
    tracks_.back().path = path;
    return tracks_.back();
}

const PartTrack* AnimationClip::FindTrack(const std::string& path) const {
    for (const PartTrack& t : tracks_) {
        if (t.path == path) {
            return &t;
        }
    }
    return nullptr;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent event) {
    if (event.time < 0.0f || event.time > length_) {
        throw std::invalid_argument("AnimationEvent '" + event.functionName + "' of clip '" +
                                    name_ + "' lies outside the clip");
    }
    // The first event later than the new one marks the spot: adding 0.5 to 0.2, 0.5, 0.9 inserts
    // before 0.9, behind the equal time.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float time, const AnimationEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(functionName);
    return AddEvent(std::move(event));
}

}  // namespace platform
