/*
 * Precomputes the offsets of a punch or a shake as a list of keys, then reads them back by
 * progress. The factories pick the key count from duration and vibrato, leave the first and last
 * key at zero and fill those between. All randomness is spent while building, so sampling the same
 * path twice gives the same offsets.
 */
#include "platform/tween/VibrationPath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/random/Random.h"

namespace platform {
namespace {

glm::vec3 RandomDirection(Random& random, glm::vec3 mask) {
    for (int tries = 0; tries < 16; ++tries) {
        glm::vec3 v(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                    random.Range(-1.0f, 1.0f));
        v *= mask;
        float length = glm::length(v);
        // Dropping points outside the unit ball keeps directions from crowding towards the cube's
        // corners; the lower bound keeps the division sound.
        if (length > 1e-3f && length <= 1.0f) {
            return v / length;
        }
    }
    return glm::normalize(mask);
}

// `direction` turned by `degrees` about a random axis across it, kept to the masked axes.
glm::vec3 Turn(glm::vec3 direction, float degrees, Random& random, glm::vec3 mask) {
    glm::vec3 across = glm::cross(direction, RandomDirection(random, glm::vec3(1.0f)));
    if (glm::length(across) < 1e-3f) {
        return direction;
    }
    glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(across));
    // Masking can shorten the vector, hence the new normalisation. With a single free axis, a turn
    // under 90 degrees changes nothing and a larger one flips the sign.
    glm::vec3 turned = (turn * direction) * mask;
    float length = glm::length(turned);
    return length > 1e-3f ? turned / length : direction;
}

}  // namespace

int VibrationPath::Segments(float duration, int vibrato) {
    // At least one swing out and one back.
    return std::max(2, static_cast<int>(std::lround(std::max(vibrato, 0) * duration)));
}

VibrationPath VibrationPath::Punch(glm::vec3 punch, float duration, int vibrato, float elasticity) {
    int n = Segments(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> keys(n + 1, glm::vec3(0.0f));
    for (int k = 1; k < n; ++k) {
        // With n = 5 the decay runs 1, 0.8, 0.6, 0.4; at elasticity 0.5 the keys are 1, -0.4, 0.6
        // and -0.2 times the punch.
        float decay = 1.0f - static_cast<float>(k - 1) / static_cast<float>(n);
        bool out = k % 2 == 1;
        keys[k] = punch * decay * (out ? 1.0f : -elasticity);
    }
    return VibrationPath(std::move(keys));
}

VibrationPath VibrationPath::Shake(glm::vec3 strength, float duration, int vibrato,
                                   float randomness, bool fadeOut, Random& random) {
    int n = Segments(duration, vibrato);
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    glm::vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                   strength.z != 0.0f ? 1.0f : 0.0f);
    std::vector<glm::vec3> keys(n + 1, glm::vec3(0.0f));
    // A zero mask has no direction to normalise, so it must leave before RandomDirection.
    if (mask == glm::vec3(0.0f)) {
        return VibrationPath(std::move(keys));
    }
    glm::vec3 direction = RandomDirection(random, mask);
    for (int k = 1; k < n; ++k) {
        float amplitude = fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(n) : 1.0f;
        keys[k] = direction * strength * amplitude;
        direction = Turn(-direction, random.Range(-randomness, randomness), random, mask);
    }
    return VibrationPath(std::move(keys));
}

glm::vec3 VibrationPath::At(double t) const {
    if (keys_.size() < 2) {
        return glm::vec3(0.0f);
    }
    t = std::clamp(t, 0.0, 1.0);
    double scaled = t * static_cast<double>(keys_.size() - 1);
    // At t = 1 the index would be the last key, which has no successor; the cap makes f equal 1
    // there instead.
    size_t i = std::min(static_cast<size_t>(scaled), keys_.size() - 2);
    auto f = static_cast<float>(scaled - static_cast<double>(i));
    return keys_[i] + (keys_[i + 1] - keys_[i]) * f;
}

}  // namespace platform
