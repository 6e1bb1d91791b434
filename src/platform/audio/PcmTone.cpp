/*
 * Packs float samples into 16-bit steps in two passes, one to find the peak and one to scale by
 * it, and unpacks them through the stored step size.
 */
#include "platform/audio/PcmTone.h"

#include <algorithm>
#include <cmath>

namespace platform {

PcmTone PcmTone::From(const std::vector<float>& samples) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::fabs(s));
    }
    PcmTone tone;
    tone.samples_.resize(samples.size());
    // Empty input and an infinite peak end here too; the length is kept and the unit stays 0, so
    // decoding gives zeros.
    if (!(loudest > 0.0f) || !std::isfinite(loudest)) {
        return tone;  // silence: every sample 0, worth nothing
    }
    constexpr float kSteps = 32767.0f;
    tone.unit_ = loudest / kSteps;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // With a peak of 0.5, a sample of -0.25 is -16383.5 steps, which lround takes away from
        // zero to -16384.
        const float steps = std::clamp(samples[i] / loudest * kSteps, -kSteps, kSteps);
        tone.samples_[i] = static_cast<int16_t>(std::lround(steps));
    }
    return tone;
}

std::vector<float> PcmTone::Decoded() const {
    std::vector<float> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        out[i] = Decode(samples_[i], unit_);
    }
    return out;
}

}  // namespace platform
