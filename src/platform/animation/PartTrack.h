#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/animation/KeyframeCurve.h"

namespace platform {

// The key frames of one part of a model. `path` names the part by child names below the
// animator's object ("Body/ArmL"); an empty path is the animator's own object. Each of the
// three channels is animated only when it has keys.
struct PartTrack {
    std::string path;
    KeyframeCurve<glm::vec3> position;
    KeyframeCurve<glm::quat> rotation;
    KeyframeCurve<glm::vec3> scale;

    PartTrack& PositionKey(float time, glm::vec3 localPosition);
    PartTrack& RotationKey(float time, glm::quat localRotation);
    // Degrees, in the engine's Euler order (Z, then X, then Y).
    PartTrack& EulerKey(float time, glm::vec3 localEulerDegrees);
    PartTrack& ScaleKey(float time, glm::vec3 localScale);
    // Sets the interpolation of every channel.
    PartTrack& Interpolate(Interpolation mode);
};

}  // namespace platform
