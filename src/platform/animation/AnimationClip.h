#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/PartTrack.h"

namespace platform {

// Key-frame animation of named parts, with events at clip times. Built once (in code by the
// looks, or from data) and then shared read-only by every animator that plays it.
class AnimationClip {
public:
    // Throws std::invalid_argument unless `length` > 0.
    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loop() const { return loop_; }

    // The track of `path`, made on first use. References stay valid as tracks are added.
    PartTrack& Track(const std::string& path);
    const PartTrack* FindTrack(const std::string& path) const;
    const std::deque<PartTrack>& Tracks() const { return tracks_; }

    // Events are kept sorted by time; events at one time keep the order they were added in.
    // Throws std::invalid_argument for a time outside [0, length].
    AnimationClip& AddEvent(AnimationEvent event);
    AnimationClip& AddEvent(float time, std::string functionName);
    const std::vector<AnimationEvent>& Events() const { return events_; }

private:
    std::string name_;
    float length_;
    bool loop_;
    std::deque<PartTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace platform
