#include "platform/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Per-sample factor that takes a level down by 60 dB over `seconds`.
float FallFactor(float seconds, int sampleRate) {
    const float samples = std::max(1.0f, seconds * static_cast<float>(sampleRate));
    return std::exp(std::log(0.001f) / samples);
}

}  // namespace

Envelope::Envelope(const Adsr& shape, float gate, int sampleRate)
    : shape_(shape),
      gateSamples_(std::max(1, static_cast<int>(std::lround(gate * sampleRate)))),
      releaseSamples_(std::max(1, static_cast<int>(std::lround(shape.release * sampleRate)))),
      attackSamples_(std::max(1, static_cast<int>(std::lround(shape.attack * sampleRate)))),
      decayFactor_(FallFactor(shape.decay, sampleRate)),
      releaseFactor_(FallFactor(shape.release, sampleRate)) {}

float Envelope::Next() {
    float level = 1.0f;
    Apply(&level, 1);
    return level;
}

void Envelope::Apply(float* samples, int count) {
    // Local copies: `samples` could alias the members, which would pin them to memory.
    int p = position_;
    float level = level_;
    const int last = Length() - 1;
    const float attackStep = 1.0f / static_cast<float>(attackSamples_);
    const float sustain = shape_.sustain;
    for (int i = 0; i < count; ++i, ++p) {
        if (p < gateSamples_) {
            level = p < attackSamples_ ? static_cast<float>(p + 1) * attackStep
                                       : sustain + (level - sustain) * decayFactor_;
        } else {
            level *= releaseFactor_;
        }
        // The last sample lands on zero so a note never ends on a click.
        if (p >= last) {
            level = 0.0f;
        }
        samples[i] *= level;
    }
    position_ = p;
    level_ = level;
}

}  // namespace platform
