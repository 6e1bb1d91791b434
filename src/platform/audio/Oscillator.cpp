#include "platform/audio/Oscillator.h"

#include <cmath>

namespace platform {
namespace {

// Smooths the step of a naive saw or square over one sample either side of the edge.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// sin(2*pi*phase) by a refined parabola: error below 0.1%, far cheaper than std::sin.
float FastSine(float phase) {
    const float s = phase * 2.0f - 1.0f;  // -1..1 stands for -pi..pi
    float y = 4.0f * s * (1.0f - std::fabs(s));
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;  // the shift by pi flips the sign
}

}  // namespace

Oscillator::Oscillator(Waveform wave, float phase, uint32_t seed, float pulseWidth)
    : wave_(wave),
      phase_(phase - std::floor(phase)),
      pulseWidth_(pulseWidth),
      noiseState_(seed == 0 ? 0x9e3779b9u : seed) {
    if (wave_ == Waveform::Noise) {
        noiseValue_ = NextNoise();
    }
}

float Oscillator::NextNoise() {
    // xorshift32: cheap, and the same seed always gives the same sound.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return static_cast<float>(noiseState_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillator::Next(float increment) {
    float sample = 0.0f;
    AddTo(&sample, &increment, 1);
    return sample;
}

void Oscillator::AddTo(float* out, const float* increments, int count) {
    float phase = phase_;
    // Steps the phase; true when it wrapped (a new period began).
    auto step = [&phase](float increment) {
        phase += increment;
        if (phase >= 1.0f) {
            phase -= 1.0f;
            return true;
        }
        return false;
    };
    switch (wave_) {
        case Waveform::Sine:
            for (int i = 0; i < count; ++i) {
                out[i] += FastSine(phase);
                step(increments[i]);
            }
            break;
        case Waveform::Triangle:
            for (int i = 0; i < count; ++i) {
                out[i] += 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                step(increments[i]);
            }
            break;
        case Waveform::Saw:
            for (int i = 0; i < count; ++i) {
                out[i] += 2.0f * phase - 1.0f - PolyBlep(phase, increments[i]);
                step(increments[i]);
            }
            break;
        case Waveform::Square: {
            // Keeps narrow pulses centred on zero.
            const float offset = 2.0f * pulseWidth_ - 1.0f;
            for (int i = 0; i < count; ++i) {
                const float dt = increments[i];
                float v = phase < pulseWidth_ ? 1.0f : -1.0f;
                v += PolyBlep(phase, dt);
                float down = phase - pulseWidth_;
                if (down < 0.0f) {
                    down += 1.0f;
                }
                v -= PolyBlep(down, dt);
                out[i] += v - offset;
                step(dt);
            }
            break;
        }
        case Waveform::Noise:
            for (int i = 0; i < count; ++i) {
                out[i] += noiseValue_;
                if (step(increments[i]) || increments[i] >= 1.0f) {
                    noiseValue_ = NextNoise();
                }
            }
            break;
    }
    phase_ = phase;
}

}  // namespace platform
