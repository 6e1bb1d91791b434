/*
 * Fills a part's three channels with keys; each call returns the track for chaining, and keys may
 * come in any time order because the curves keep them sorted.
 */
#include "platform/animation/PartTrack.h"

#include "platform/core/Transform.h"

namespace platform {

PartTrack& PartTrack::PositionKey(float time, glm::vec3 localPosition) {
    position.AddKey(time, localPosition);
    return *this;
}

PartTrack& PartTrack::RotationKey(float time, glm::quat localRotation) {
    // Slerp between keys expects unit quaternions, so each rotation is normalised on entry.
    rotation.AddKey(time, glm::normalize(localRotation));
    return *this;
}

PartTrack& PartTrack::EulerKey(float time, glm::vec3 localEulerDegrees) {
    return RotationKey(time, Transform::FromEuler(localEulerDegrees));
}

PartTrack& PartTrack::ScaleKey(float time, glm::vec3 localScale) {
    scale.AddKey(time, localScale);
    return *this;
}

PartTrack& PartTrack::Interpolate(Interpolation mode) {
    position.interpolation = mode;
    rotation.interpolation = mode;
    scale.interpolation = mode;
    return *this;
}

}  // namespace platform
