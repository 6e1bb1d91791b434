#pragma once

#include <cstdint>

namespace platform {

enum class Waveform { Sine, Triangle, Saw, Square, Noise };

// A phase-accumulating oscillator. Saw and square are band-limited at their edges
// (polyBLEP) so high notes do not fizz; noise is sample-and-hold at the oscillator's
// frequency, white at the sample rate, which gives the crunchy pitched noise of old consoles.
class Oscillator {
public:
    // `phase` in 0..1; `seed` only matters for noise and must not be 0.
    Oscillator(Waveform wave, float phase, uint32_t seed, float pulseWidth = 0.5f);

    // Next sample in -1..1 at `increment` = frequency / sample rate (up to 0.5; noise
    // takes up to 1 for white noise).
    float Next(float increment);
    // Adds `count` samples to `out`, the i-th at `increments[i]`. Block form of Next: the
    // wave is chosen once per block, not once per sample.
    void AddTo(float* out, const float* increments, int count);

private:
    float NextNoise();

    Waveform wave_;
    float phase_;
    float pulseWidth_;
    uint32_t noiseState_;
    float noiseValue_ = 0.0f;
};

}  // namespace platform
