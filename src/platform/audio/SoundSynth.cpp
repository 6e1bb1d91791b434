/*
 * Renders a tone in blocks of samples: per-sample pitch steps drive a stack of oscillators that
 * add into the output, then the block is filtered, enveloped and scaled in place. Frequency,
 * cutoff, vibrato phase and filter state carry over from one block to the next, so blocks must be
 * processed in order. The envelope alone decides how many samples come out.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/StateVariableFilter.h"

namespace platform {
namespace {

// Samples rendered together; controls (cutoff, vibrato) change once per block, 0.7 ms.
constexpr int kBlock = 32;

// 1200 cents make an octave: 1200 gives 2, -1200 gives 0.5 and 0 gives 1.
float CentsToRatio(float cents) {
    return std::exp2(cents / 1200.0f);
}

// A per-sample factor that moves from `from` to `to` over `samples` samples.
float SweepFactor(float from, float to, float samples) {
    // The logarithm needs a positive ratio and the division a real length; otherwise the factor 1
    // leaves the value where it started.
    if (from <= 0.0f || to <= 0.0f || samples < 1.0f) {
        return 1.0f;
    }
    return std::exp(std::log(to / from) / samples);
}

}  // namespace

std::vector<float> SoundSynth::Render(const Tone& tone, int sampleRate) {
    Envelope envelope(tone.envelope, tone.gate, sampleRate);
    const int length = envelope.Length();
    std::vector<float> out(static_cast<size_t>(length));
    const float rate = static_cast<float>(sampleRate);

    const int voiceCount = std::max(1, tone.voices);
    std::vector<Oscillator> oscillators;
    std::vector<float> ratios;
    oscillators.reserve(static_cast<size_t>(voiceCount));
    uint32_t seed = tone.seed == 0 ? 1u : tone.seed;
    for (int v = 0; v < voiceCount; ++v) {
        // Places the voices evenly from -1 to 1; the single-voice case avoids dividing by zero.
        // Three voices at 12 cents get -12, 0 and +12 cents, so ratios of about 0.993, 1 and
        // 1.007.
        const float spread = voiceCount == 1 ? 0.0f : (2.0f * v / (voiceCount - 1) - 1.0f);
        ratios.push_back(CentsToRatio(spread * tone.detuneCents));
        // Spread start phases so a unison stack sounds wide, not like one louder oscillator.
        const float phase = voiceCount == 1 ? 0.0f : static_cast<float>(v) / voiceCount * 0.618f;
        // Steps a linear congruential generator so that each voice gets its own seed, the same on
        // every run; setting the low bit keeps the seed passed on from being zero.
        seed = seed * 1664525u + 1013904223u;
        oscillators.emplace_back(tone.wave, phase, seed | 1u, tone.pulseWidth);
    }
    // Detuned voices add up in power rather than amplitude, so the square root keeps loudness
    // roughly level: four voices are each halved.
    const float gain = tone.gain / std::sqrt(static_cast<float>(voiceCount));
    // Noise may run at the sample rate; pitched waves stop at Nyquist.
    const float maxIncrement = tone.wave == Waveform::Noise ? 1.0f : 0.5f;

    const float sweepSamples = (tone.sweepTime > 0.0f ? tone.sweepTime : tone.gate) * rate;
    const int sweepEnd = static_cast<int>(sweepSamples);
    const float pitchStep = tone.frequencyEnd > 0.0f
                                ? SweepFactor(tone.frequency, tone.frequencyEnd, sweepSamples)
                                : 1.0f;
    // The cutoff moves once per block, so its sweep is counted in blocks: one second at 44100 Hz
    // is about 1378 steps.
    const float cutoffStep =
        tone.cutoffEnd > 0.0f
            ? SweepFactor(tone.cutoff, tone.cutoffEnd, static_cast<float>(length) / kBlock)
            : 1.0f;
    StateVariableFilter filter(tone.filter, sampleRate);
    float cutoff = tone.cutoff;
    const int vibratoStart = static_cast<int>(tone.vibratoDelay * rate);
    const float vibratoStep = tone.vibratoHz / rate * kBlock;
    float vibratoPhase = 0.0f;
    float vibratoRatio = 1.0f;
    float frequency = tone.frequency;

    std::array<float, kBlock> base{};
    std::array<float, kBlock> increments{};
    for (int start = 0; start < length; start += kBlock) {
        const int n = std::min(kBlock, length - start);
        // Cutoff and vibrato move slowly: once per block is smooth and saves a tan a sample.
        if (tone.filter != FilterMode::None) {
            filter.SetCutoff(cutoff, tone.resonance);
            cutoff *= cutoffStep;
        }
        // Vibrato starts at the first block boundary at or after the delay, with its phase near
        // zero, so the pitch does not jump.
        if (tone.vibratoCents > 0.0f && start >= vibratoStart) {
            vibratoPhase += vibratoStep;
            vibratoRatio = CentsToRatio(tone.vibratoCents *
                                        std::sin(2.0f * std::numbers::pi_v<float> * vibratoPhase));
        }
        const float scale = vibratoRatio / rate;
        for (int i = 0; i < n; ++i) {
            // Oscillator increments are in cycles per sample: 440 Hz at 44100 Hz is about 0.00998.
            base[static_cast<size_t>(i)] = frequency * scale;
            if (start + i < sweepEnd) {
                frequency *= pitchStep;
            }
        }
        float* block = out.data() + start;
        for (int v = 0; v < voiceCount; ++v) {
            const float ratio = ratios[static_cast<size_t>(v)];
            for (int i = 0; i < n; ++i) {
                // Limited after detuning, because a voice tuned upwards can pass the limit when
                // the base pitch does not.
                increments[static_cast<size_t>(i)] =
                    std::min(base[static_cast<size_t>(i)] * ratio, maxIncrement);
            }
            oscillators[static_cast<size_t>(v)].AddTo(block, increments.data(), n);
        }
        // Filtering comes before the envelope so that the filter's ringing fades out with the
        // note.
        filter.ProcessBlock(block, n);
        envelope.Apply(block, n);
        for (int i = 0; i < n; ++i) {
            block[i] *= gain;
        }
    }
    return out;
}

}  // namespace platform
