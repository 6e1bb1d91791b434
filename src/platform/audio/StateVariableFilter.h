#pragma once

namespace platform {

enum class FilterMode { None, LowPass, HighPass, BandPass };

// A two-pole state-variable filter (trapezoidal form): stays stable while its cutoff is
// swept every few samples, which swooshes and filter sweeps need.
class StateVariableFilter {
public:
    StateVariableFilter(FilterMode mode, int sampleRate);

    // `resonance` is Q: 0.707 is flat, higher rings at the cutoff.
    void SetCutoff(float hertz, float resonance);
    float Process(float input);
    // Filters `count` samples in place.
    void ProcessBlock(float* samples, int count);

private:
    FilterMode mode_;
    float sampleRate_;
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float a3_ = 0.0f;
    float k_ = 1.414f;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

}  // namespace platform
