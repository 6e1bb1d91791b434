#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/animation/AnimationClip.h"

namespace platform {

// Key frames for the common motions of the looks, written into a track of `clip`. Every
// helper takes the part's rest value (`base`), since clips set local values outright. Axes
// are in the part's own frame (applied after `base`); angles are degrees.
//
// Cycles: a periodic motion runs `cycles` whole periods over the clip's length, starting at
// `phase` (0..1 of a period), so loops join without a jump. It is sampled at
// SAMPLES_PER_CYCLE keys per period with linear keys, close to a sine.
class ProceduralClips {
public:
    static constexpr int SAMPLES_PER_CYCLE = 16;

    // base * rotation of amplitude * sin(2 pi (cycles t / length + phase)) about `axis`.
    static void Swing(AnimationClip& clip, const std::string& path, glm::quat base, glm::vec3 axis,
                      float amplitudeDegrees, float phase = 0.0f, int cycles = 1);
    // base + offset * (1 - cos(2 pi (...))) / 2: from rest out to `offset` and back.
    static void Bob(AnimationClip& clip, const std::string& path, glm::vec3 base, glm::vec3 offset,
                    float phase = 0.0f, int cycles = 1);
    // Scale y by (1 - a) and x, z by (1 + a / 2), with a = amount * (1 - cos(...)) / 2: a
    // squash down to `amount` and back; negative `amount` stretches.
    static void Squash(AnimationClip& clip, const std::string& path, glm::vec3 base, float amount,
                       float phase = 0.0f, int cycles = 1);

    // A one-shot blow about `axis`: rest at 0, wound back to `windupDegrees` at `windupTime`,
    // through to `strikeDegrees` at `hitTime`, back at rest at the clip's end. Smooth keys.
    static void Strike(AnimationClip& clip, const std::string& path, glm::quat base, glm::vec3 axis,
                       float windupDegrees, float windupTime, float strikeDegrees, float hitTime);
    // Turns from rest to `degrees` about `axis` between `start` and `end` and holds (a fall, a
    // bow). Turns of 180 degrees or more get keys between, so that the short way is the way.
    static void Turn(AnimationClip& clip, const std::string& path, glm::quat base, glm::vec3 axis,
                     float degrees, float start, float end);
    // Moves from `from` to `to` between `start` and `end` and holds. Smooth keys.
    static void Move(AnimationClip& clip, const std::string& path, glm::vec3 from, glm::vec3 to,
                     float start, float end);
};

}  // namespace platform
