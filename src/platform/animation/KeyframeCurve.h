#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace platform {

// How a curve moves between two keys: straight, or easing out of one key and into the
// next (cubic Hermite with flat tangents, i.e. smoothstep).
enum class Interpolation { Linear, Smooth };

inline glm::vec3 InterpolateKeys(const glm::vec3& a, const glm::vec3& b, float t) {
    return glm::mix(a, b, t);
}

// Slerp takes the short way, so keys of one rotation track must stay under 180 degrees apart.
inline glm::quat InterpolateKeys(const glm::quat& a, const glm::quat& b, float t) {
    return glm::slerp(a, b, t);
}

// Key frames of one value over clip time. Keys stay sorted by time; sampling before the
// first key holds the first, after the last holds the last.
template <class T>
class KeyframeCurve {
public:
    struct Key {
        float time;
        T value;
    };

    Interpolation interpolation = Interpolation::Linear;

    bool Empty() const { return keys_.empty(); }
    const std::vector<Key>& Keys() const { return keys_; }
    float LastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // A key at an existing time replaces that key.
    void AddKey(float time, T value) {
        auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                                   [](const Key& k, float t) { return k.time < t; });
        if (it != keys_.end() && it->time == time) {
            it->value = value;
        } else {
            keys_.insert(it, Key{time, value});
        }
    }

    T Evaluate(float time) const {
        if (time <= keys_.front().time) {
            return keys_.front().value;
        }
        if (time >= keys_.back().time) {
            return keys_.back().value;
        }
        auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
        auto prev = next - 1;
        float t = (time - prev->time) / (next->time - prev->time);
        if (interpolation == Interpolation::Smooth) {
            t = t * t * (3.0f - 2.0f * t);
        }
        return InterpolateKeys(prev->value, next->value, t);
    }

private:
    std::vector<Key> keys_;
};

}  // namespace platform
