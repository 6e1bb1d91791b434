/*
 * Builds 440 Hz test clips in memory, at half of full scale, with the name, length, channel count
 * and rate the caller picks.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform::testing {

// A plain sine clip: enough for routing and playback tests, no synthesis involved.
inline SoundClipPtr SineClip(const std::string& name, double seconds = 0.5, int channels = 1,
                             int rate = 44100) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        const double v = 0.5 * std::sin(2.0 * 3.141592653589793 * 440.0 * f / rate);
        for (int c = 0; c < channels; ++c) {
            // Interleaved, with the same value on every channel.
            samples[f * channels + c] = static_cast<int16_t>(std::lround(v * 32767));
        }
    }
    // Each call makes a new object, so clips of equal name still differ by pointer.
    return std::make_shared<const SoundClip>(name, rate, channels, std::move(samples));
}

}  // namespace platform::testing
