#pragma once

#include <cstdint>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/StateVariableFilter.h"

namespace platform {

// One synthesised note or noise burst: a stack of detuned oscillators with a pitch sweep
// and vibrato, shaped by an envelope and an optional swept filter.
struct Tone {
    Waveform wave = Waveform::Sine;
    float gate = 0.2f;  // seconds held before the release
    Adsr envelope;

    float frequency = 440.0f;
    // Sweeps exponentially from `frequency` to here over `sweepTime` (0: over the gate),
    // then holds. 0 keeps the pitch.
    float frequencyEnd = 0.0f;
    float sweepTime = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.0f;  // seconds before vibrato sets in, as a singer would

    // Unison stack: `voices` copies spread over +-`detuneCents`.
    int voices = 1;
    float detuneCents = 0.0f;
    float pulseWidth = 0.5f;  // square wave duty

    FilterMode filter = FilterMode::None;
    float cutoff = 2000.0f;
    float cutoffEnd = 0.0f;  // swept like the pitch over the tone's whole length; 0 holds
    float resonance = 0.707f;

    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    uint32_t seed = 1;

    bool operator==(const Tone&) const = default;
};

}  // namespace platform
