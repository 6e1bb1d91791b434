/*
 * Turns a cutoff and resonance into coefficients, then runs samples through two integrators whose
 * state lasts between calls. One pass yields the band and low outputs, and the high output is what
 * remains of the input. SetCutoff leaves the integrator state alone, so the cutoff can change
 * between blocks of a continuous signal.
 */
#include "platform/audio/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

StateVariableFilter::StateVariableFilter(FilterMode mode, int sampleRate)
    : mode_(mode), sampleRate_(static_cast<float>(sampleRate)) {
    // Without starting coefficients, the low-pass and band-pass modes would output silence until
    // SetCutoff was called.
    SetCutoff(1000.0f, 0.707f);
}

void StateVariableFilter::SetCutoff(float hertz, float resonance) {
    // The tangent grows without bound towards half the sample rate, so the cutoff stops at 0.45 of
    // it: 19845 Hz at 44100 Hz.
    const float fc = std::clamp(hertz, 10.0f, sampleRate_ * 0.45f);
    const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate_);
    k_ = 1.0f / std::max(resonance, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float StateVariableFilter::Process(float input) {
    ProcessBlock(&input, 1);
    return input;
}

void StateVariableFilter::ProcessBlock(float* samples, int count) {
    // Local state: `samples` could alias the members, which would pin them to memory.
    const float a1 = a1_;
    const float a2 = a2_;
    const float a3 = a3_;
    const float k = k_;
    float ic1 = ic1_;
    float ic2 = ic2_;
    auto run = [&](auto output) {
        for (int i = 0; i < count; ++i) {
            const float input = samples[i];
            // With the cutoff at a quarter of the rate, g is 1; with k also 1, all three
            // coefficients are 1/3. From rest, an input of 1 gives band, low and high outputs of
            // 1/3 each, and both states become 2/3.
            const float v3 = input - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            samples[i] = output(input, v1, v2);
        }
    };
    switch (mode_) {
        case FilterMode::None:
            return;
        case FilterMode::LowPass:
            run([](float, float, float low) { return low; });
            break;
        case FilterMode::BandPass:
            run([](float, float band, float) { return band; });
            break;
        case FilterMode::HighPass:
            run([k](float in, float band, float low) { return in - k * band - low; });
            break;
    }
    ic1_ = ic1;
    ic2_ = ic2;
}

}  // namespace platform
