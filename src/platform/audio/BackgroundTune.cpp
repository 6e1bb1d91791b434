#include "platform/audio/BackgroundTune.h"

#include <array>
#include <cmath>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/ToneSequence.h"

namespace platform {
namespace {

constexpr float kBeat = 60.0f / BackgroundTune::kBeatsPerMinute;
constexpr float kEighth = kBeat / 2.0f;
constexpr float kBar = kBeat * BackgroundTune::kBeatsPerBar;
constexpr float kMusicPeak = 0.7f;

float Note(int midi) {
    return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
}

struct Chord {
    int root;                  // bass note
    std::array<int, 3> tones;  // voiced near middle C so the changes move smoothly
};

constexpr Chord kC{36, {60, 64, 67}};
constexpr Chord kG{43, {59, 62, 67}};
constexpr Chord kAm{45, {60, 64, 69}};
constexpr Chord kF{41, {60, 65, 69}};
constexpr Chord kEm{40, {59, 64, 67}};

// Verse, then a lift that turns back to the verse on G.
constexpr std::array<Chord, BackgroundTune::kBars> kChords{kC,  kG, kAm, kF, kC,  kG,  kF, kG,
                                                           kAm, kF, kC,  kG, kAm, kEm, kF, kG};

// The lead: a note (0 = rest) and its length in eighths; every bar adds up to eight.
struct Step {
    int note;
    int eighths;
};

constexpr Step kMelody[] = {
    // Verse.
    {67, 1},
    {72, 1},
    {76, 2},
    {79, 2},
    {76, 2},  // C
    {74, 1},
    {76, 1},
    {74, 2},
    {71, 2},
    {67, 2},  // G
    {69, 1},
    {72, 1},
    {76, 2},
    {81, 3},
    {79, 1},  // Am
    {77, 2},
    {76, 1},
    {72, 1},
    {69, 4},  // F
    {67, 1},
    {72, 1},
    {76, 2},
    {79, 2},
    {84, 2},  // C
    {83, 2},
    {81, 1},
    {79, 1},
    {74, 4},  // G
    {81, 2},
    {79, 1},
    {77, 1},
    {76, 2},
    {74, 2},  // F
    {71, 2},
    {74, 2},
    {79, 3},
    {0, 1},  // G
    // Lift.
    {84, 3},
    {83, 1},
    {81, 4},  // Am
    {81, 3},
    {79, 1},
    {77, 4},  // F
    {79, 3},
    {77, 1},
    {76, 2},
    {79, 2},  // C
    {74, 4},
    {71, 2},
    {74, 2},  // G
    {76, 2},
    {81, 2},
    {84, 2},
    {83, 1},
    {81, 1},  // Am
    {79, 2},
    {76, 2},
    {83, 3},
    {79, 1},  // Em
    {81, 2},
    {77, 1},
    {76, 1},
    {74, 2},
    {76, 1},
    {77, 1},  // F
    {79, 4},
    {77, 1},
    {76, 1},
    {74, 1},
    {71, 1},  // G
};

Tone Lead(int midi, float gate) {
    Tone t;
    t.wave = Waveform::Square;
    t.pulseWidth = 0.25f;
    t.voices = 2;
    t.detuneCents = 6.0f;
    t.frequency = Note(midi);
    t.vibratoHz = 5.5f;
    t.vibratoCents = 12.0f;
    t.vibratoDelay = 0.18f;
    t.filter = FilterMode::LowPass;
    t.cutoff = 4200.0f;
    t.gate = gate;
    t.envelope = Adsr{0.006f, 0.2f, 0.55f, 0.09f};
    t.gain = 0.3f;
    return t;
}

Tone Bass(int midi) {
    Tone t;
    t.wave = Waveform::Triangle;
    t.frequency = Note(midi);
    t.gate = kEighth * 0.8f;
    t.envelope = Adsr{0.004f, 0.15f, 0.6f, 0.05f};
    t.gain = 0.55f;
    return t;
}

Tone Arp(int midi, float pan) {
    Tone t;
    t.wave = Waveform::Square;
    t.pulseWidth = 0.5f;
    t.frequency = Note(midi);
    t.filter = FilterMode::LowPass;
    t.cutoff = 2600.0f;
    t.gate = kEighth * 0.35f;
    t.envelope = Adsr{0.002f, 0.08f, 0.2f, 0.06f};
    t.gain = 0.1f;
    t.pan = pan;
    return t;
}

Tone Kick() {
    Tone t;
    t.wave = Waveform::Sine;
    t.frequency = 150.0f;
    t.frequencyEnd = 45.0f;
    t.sweepTime = 0.07f;
    t.gate = 0.02f;
    t.envelope = Adsr{0.001f, 0.16f, 0.0f, 0.14f};
    t.gain = 0.7f;
    return t;
}

// Drums repeat the same hit, as a drum machine does.
Tone Snare() {
    Tone t;
    t.wave = Waveform::Noise;
    t.frequency = 1.0e6f;
    t.filter = FilterMode::BandPass;
    t.cutoff = 2200.0f;
    t.resonance = 0.8f;
    t.gate = 0.01f;
    t.envelope = Adsr{0.001f, 0.12f, 0.0f, 0.1f};
    t.gain = 0.45f;
    t.pan = 0.1f;
    t.seed = 5;
    return t;
}

Tone Hat(float gain) {
    Tone t;
    t.wave = Waveform::Noise;
    t.frequency = 1.0e6f;
    t.filter = FilterMode::HighPass;
    t.cutoff = 7000.0f;
    t.gate = 0.005f;
    t.envelope = Adsr{0.001f, 0.035f, 0.0f, 0.03f};
    t.gain = gain;
    t.pan = 0.3f;
    t.seed = 9;
    return t;
}

void AddBackingBar(ToneSequence& seq, const Chord& chord, int bar) {
    const float start = bar * kBar;
    // Octave-bouncing bass with the fifth as a pickup into the next beat.
    const int bassLine[8] = {0, 12, 0, 12, 7, 12, 0, 12};
    for (int e = 0; e < 8; ++e) {
        seq.Add(Bass(chord.root + bassLine[e]), start + e * kEighth);
    }
    // Chord tones up and down in sixteenths, drifting across the stereo field.
    const int order[4] = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
        const int tone = chord.tones[static_cast<size_t>(order[s % 4])] + (s >= 8 ? 12 : 0);
        seq.Add(Arp(tone, s % 2 == 0 ? -0.35f : 0.35f), start + s * kEighth / 2.0f);
    }
    for (int beat = 0; beat < 4; ++beat) {
        const float at = start + beat * kBeat;
        if (beat % 2 == 0) {
            seq.Add(Kick(), at);
        } else {
            seq.Add(Snare(), at);
        }
        seq.Add(Hat(0.05f), at);
        seq.Add(Hat(0.09f), at + kEighth);
    }
}

ToneSequence Score() {
    ToneSequence tune;
    for (int bar = 0; bar < BackgroundTune::kBars; ++bar) {
        AddBackingBar(tune, kChords[static_cast<size_t>(bar)], bar);
    }
    // The lead echoes three eighths later, bounced left and right; echoes that run past
    // the end come back round at the start of the loop.
    const float delay = 3 * kEighth;
    float at = 0.0f;
    for (const Step& step : kMelody) {
        const float length = step.eighths * kEighth;
        if (step.note != 0) {
            Tone note = Lead(step.note, length * 0.85f);
            tune.Add(note, at);
            const float dry = note.gain;
            note.gain = dry * 0.3f;
            note.pan = -0.6f;
            tune.Add(note, at + delay);
            note.gain = dry * 0.15f;
            note.pan = 0.6f;
            tune.Add(note, at + 2 * delay);
        }
        at += length;
    }
    return tune;
}

}  // namespace

std::size_t BackgroundTune::LoopFrames(int sampleRate) {
    return static_cast<std::size_t>(std::lround(LoopSeconds() * sampleRate));
}

SoundClip BackgroundTune::Render(int sampleRate) {
    const SampleBuffer mix = Score().RenderLoop(sampleRate, 2, LoopFrames(sampleRate));
    return mix.ToClip("music_main", kMusicPeak);
}

std::shared_ptr<const ToneLoopStream> BackgroundTune::Stream(int sampleRate) {
    return Score().StreamLoop(sampleRate, 2, LoopFrames(sampleRate), kMusicPeak);
}

}  // namespace platform
