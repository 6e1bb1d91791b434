/*
 * Turns a few motion parameters into key frames on one part's track. The periodic helpers share
 * Sample, which walks the clip and hands each a time and an angle to turn into a key. The one-shot
 * helpers place a handful of keys themselves and switch their channel to smooth easing. Keys at
 * equal times replace each other, so the order of calls decides which value stays.
 */
#include "platform/animation/ProceduralClips.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

// The axis may have any length except zero, which cannot be normalised.
glm::quat About(glm::quat base, glm::vec3 axis, float degrees) {
    return base * glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Calls `key(time, angle)` at every sample of a periodic motion; `angle` in radians.
template <class Key>
void Sample(const AnimationClip& clip, float phase, int cycles, Key key) {
    // Counts below one become one, which also keeps the division by `samples` below from being by
    // zero.
    int periods = cycles < 1 ? 1 : cycles;
    int samples = ProceduralClips::SAMPLES_PER_CYCLE * periods;
    // The end is included: two cycles give 33 keys, and the last, at the clip's length, has an
    // angle whole periods past the first, so both hold the same pose.
    for (int i = 0; i <= samples; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(samples);
        float angle = glm::two_pi<float>() * (u * static_cast<float>(periods) + phase);
        key(u * clip.Length(), angle);
    }
}

}  // namespace

void ProceduralClips::Swing(AnimationClip& clip, const std::string& path, glm::quat base,
                            glm::vec3 axis, float amplitudeDegrees, float phase, int cycles) {
    PartTrack& track = clip.Track(path);
    Sample(clip, phase, cycles, [&](float time, float angle) {
        track.RotationKey(time, About(base, axis, amplitudeDegrees * std::sin(angle)));
    });
}

void ProceduralClips::Bob(AnimationClip& clip, const std::string& path, glm::vec3 base,
                          glm::vec3 offset, float phase, int cycles) {
    PartTrack& track = clip.Track(path);
    Sample(clip, phase, cycles, [&](float time, float angle) {
        // The factor is 0 at angle 0 and 1 at pi, so with phase 0 the part starts at rest and is
        // furthest out half a period later.
        track.PositionKey(time, base + offset * (0.5f - 0.5f * std::cos(angle)));
    });
}

void ProceduralClips::Squash(AnimationClip& clip, const std::string& path, glm::vec3 base,
                             float amount, float phase, int cycles) {
    PartTrack& track = clip.Track(path);
    Sample(clip, phase, cycles, [&](float time, float angle) {
        float a = amount * (0.5f - 0.5f * std::cos(angle));
        // With amount 0.2 at the deepest point, y is 0.8 and x and z are 1.1, a volume of about
        // 0.97, so the part seems to keep its mass.
        track.ScaleKey(time, base * glm::vec3(1.0f + a * 0.5f, 1.0f - a, 1.0f + a * 0.5f));
    });
}

void ProceduralClips::Strike(AnimationClip& clip, const std::string& path, glm::quat base,
                             glm::vec3 axis, float windupDegrees, float windupTime,
                             float strikeDegrees, float hitTime) {
    PartTrack& track = clip.Track(path);
    // The mode belongs to the whole rotation channel, so rotation keys already on this track are
    // eased too.
    track.rotation.interpolation = Interpolation::Smooth;
    track.RotationKey(0.0f, base);
    track.RotationKey(windupTime, About(base, axis, windupDegrees));
    // Through rest on the way, so a swing of more than 180 degrees keeps its direction.
    if ((windupDegrees < 0.0f) != (strikeDegrees < 0.0f) && windupDegrees != 0.0f) {
        // Finds when a straight line between the two angles crosses zero. From -30 degrees at 0.2
        // to 90 at 0.6 that is 0.2 + 0.4 * -30 / -120 = 0.3. The test above rules out equal
        // angles, so the divisor is not zero.
        float through =
            windupTime + (hitTime - windupTime) * windupDegrees / (windupDegrees - strikeDegrees);
        track.RotationKey(through, base);
    }
    track.RotationKey(hitTime, About(base, axis, strikeDegrees));
    track.RotationKey(clip.Length(), base);
}

void ProceduralClips::Turn(AnimationClip& clip, const std::string& path, glm::quat base,
                           glm::vec3 axis, float degrees, float start, float end) {
    PartTrack& track = clip.Track(path);
    track.rotation.interpolation = Interpolation::Smooth;
    // Steps are at most 90 degrees: 200 degrees gives three of about 67. A turn of zero still gets
    // one step, so the key at `end` is written.
    int steps = static_cast<int>(std::ceil(std::abs(degrees) / 90.0f));
    steps = steps < 1 ? 1 : steps;
    track.RotationKey(0.0f, base);
    track.RotationKey(start, base);
    for (int i = 1; i <= steps; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(steps);
        track.RotationKey(start + (end - start) * u, About(base, axis, degrees * u));
    }
    // When the clip stops at or before `end`, no hold key is added, as it could fall among the
    // turn's own keys.
    if (clip.Length() > end) {
        track.RotationKey(clip.Length(), About(base, axis, degrees));
    }
}

void ProceduralClips::Move(AnimationClip& clip, const std::string& path, glm::vec3 from,
                           glm::vec3 to, float start, float end) {
    PartTrack& track = clip.Track(path);
    track.position.interpolation = Interpolation::Smooth;
    track.PositionKey(0.0f, from);
    track.PositionKey(start, from);
    track.PositionKey(end, to);
    if (clip.Length() > end) {
        track.PositionKey(clip.Length(), to);
    }
}

}  // namespace platform
