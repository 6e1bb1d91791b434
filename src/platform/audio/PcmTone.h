#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A synthesised tone kept as 16-bit samples scaled to its own loudest one: half the memory
// of floats, its rounding 96 dB under the tone's peak. A stream mixes these samples as it
// plays and a whole render mixes the same ones, so the two sound exactly alike.
class PcmTone {
public:
    static PcmTone From(const std::vector<float>& samples);

    const std::vector<int16_t>& Samples() const { return samples_; }
    // What one step of a sample is worth: the tone's loudest sample over 32767.
    float Unit() const { return unit_; }
    // The sample as it is mixed: the same float wherever it is worked out.
    static float Decode(int16_t sample, float unit) { return static_cast<float>(sample) * unit; }
    // Every sample decoded, for a whole render.
    std::vector<float> Decoded() const;

private:
    std::vector<int16_t> samples_;
    float unit_ = 0.0f;
};

}  // namespace platform
