#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Random;

// The offsets of a punch or a shake: evenly spaced key offsets, joined by straight lines,
// starting and ending at no offset.
class VibrationPath {
public:
    VibrationPath() = default;

    // Swings along `punch` and back, `vibrato` swings a second, each smaller than the last.
    // `elasticity` 0..1 says how far past the rest position the swing goes back.
    static VibrationPath Punch(glm::vec3 punch, float duration, int vibrato, float elasticity);
    // Jumps about by up to `strength` per axis, `vibrato` jumps a second. Each jump turns
    // away from the opposite of the last one by up to `randomness` degrees (0..180);
    // with `fadeOut` the jumps shrink to nothing by the end.
    static VibrationPath Shake(glm::vec3 strength, float duration, int vibrato, float randomness,
                               bool fadeOut, Random& random);

    // The offset at progress `t` (0..1).
    glm::vec3 At(double t) const;
    const std::vector<glm::vec3>& Keys() const { return keys_; }

private:
    explicit VibrationPath(std::vector<glm::vec3> keys) : keys_(std::move(keys)) {}
    static int Segments(float duration, int vibrato);

    std::vector<glm::vec3> keys_;
};

}  // namespace platform
