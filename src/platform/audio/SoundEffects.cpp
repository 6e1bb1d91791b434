/*
 * Builds short mono clips by layering synthesised tones. Each public function fills a ToneSequence
 * with tones and start times, often beginning from the helpers for thumps, noise, chip notes and
 * bells, then passes it to Build, which renders it and scales its loudest sample to a fixed peak.
 * Gains therefore set the balance between layers, not the level of the clip. The names given here
 * are the ones SoundLibrary looks up, and variants carry their number in the name.
 */
#include "platform/audio/SoundEffects.h"

#include <cmath>
#include <string>

#include "platform/audio/ToneSequence.h"

namespace platform {
namespace {

// Peaks leave headroom: several one-shots often sound at once over the music.
constexpr float kEffectPeak = 0.8f;
constexpr float kSoftPeak = 0.6f;

// Equal temperament around note 69 = 440 Hz: 81 gives 880 and 57 gives 220. Fractions work too,
// which Lose uses for its sinking last note.
float Note(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// The values fill Adsr in its declaration order, so this depends on that order staying attack,
// decay, sustain, release. Sustain is a level, while the other three are times.
Adsr Shape(float attack, float decay, float sustain, float release) {
    return Adsr{attack, decay, sustain, release};
}

SoundClip Build(const ToneSequence& seq, int sampleRate, std::string name, float peak) {
    return seq.Render(sampleRate, 1).ToClip(std::move(name), peak);
}

// A falling sine: the body of every blow.
Tone Thump(float from, float to, float sweep, float decay) {
    Tone t;
    t.wave = Waveform::Sine;
    t.frequency = from;
    t.frequencyEnd = to;
    t.sweepTime = sweep;
    t.gate = 0.02f;
    // With sustain at 0 the thump dies away by itself. The decay time doubles as the release
    // because the gate of 0.02 closes long before a decay such as 0.12 has run out.
    t.envelope = Shape(0.001f, decay, 0.0f, decay);
    return t;
}

// Shares the thump's percussive envelope. Recipes that need a swell overwrite the envelope
// afterwards, and then the decay argument no longer matters, so tune the times there. Each call in
// this file passes its own seed, so two layers of one clip do not repeat the same noise; keep that
// when adding one.
Tone NoiseBurst(FilterMode mode, float cutoff, float cutoffEnd, float gate, float decay, float gain,
                uint32_t seed) {
    Tone t;
    t.wave = Waveform::Noise;
    t.frequency = 1.0e6f;  // above any sample rate: white
    t.filter = mode;
    t.cutoff = cutoff;
    t.cutoffEnd = cutoffEnd;
    t.gate = gate;
    t.envelope = Shape(0.001f, decay, 0.0f, decay);
    t.gain = gain;
    t.seed = seed;
    return t;
}

// A bright, slightly wide chip lead for the jingles.
Tone Chip(float midi, float gate, float gain) {
    Tone t;
    t.wave = Waveform::Square;
    t.pulseWidth = 0.25f;
    t.voices = 2;
    t.detuneCents = 7.0f;
    t.frequency = Note(midi);
    t.filter = FilterMode::LowPass;
    t.cutoff = 5200.0f;
    t.gate = gate;
    t.envelope = Shape(0.004f, 0.18f, 0.45f, 0.22f);
    t.gain = gain;
    return t;
}

Tone Bell(float midi, float gate, float gain) {
    Tone t;
    t.wave = Waveform::Sine;
    t.frequency = Note(midi);
    t.gate = gate;
    t.envelope = Shape(0.002f, 0.5f, 0.0f, 0.4f);
    t.gain = gain;
    return t;
}

}  // namespace

SoundClip SoundEffects::Click(int sampleRate) {
    ToneSequence seq;
    Tone pop = Thump(2400.0f, 1300.0f, 0.02f, 0.03f);
    pop.gate = 0.004f;
    pop.gain = 0.6f;
    seq.Add(pop, 0.0f);
    Tone body;
    body.wave = Waveform::Triangle;
    body.frequency = 1250.0f;
    body.gate = 0.008f;
    body.envelope = Shape(0.001f, 0.035f, 0.0f, 0.035f);
    body.gain = 0.35f;
    seq.Add(body, 0.0f);
    // The shortest of the three layers, gone before the other two, gives the tap its edge.
    seq.Add(NoiseBurst(FilterMode::BandPass, 4200.0f, 0.0f, 0.003f, 0.008f, 0.45f, 11), 0.0f);
    return Build(seq, sampleRate, "click", kSoftPeak);
}

SoundClip SoundEffects::Hit(int sampleRate, int variant) {
    // Brings any int into 0..2, negatives too, since % keeps the sign of the dividend: 4 becomes
    // 1, and -1 becomes -1 + 3 = 2.
    const int v = ((variant % kHitVariants) + kHitVariants) % kHitVariants;
    ToneSequence seq;
    switch (v) {
        case 0:
            seq.Add(Thump(190.0f, 55.0f, 0.08f, 0.12f), 0.0f);
            seq.Add(NoiseBurst(FilterMode::LowPass, 4500.0f, 700.0f, 0.01f, 0.06f, 0.6f, 21), 0.0f);
            break;
        case 1: {
            seq.Add(Thump(230.0f, 70.0f, 0.06f, 0.1f), 0.0f);
            Tone crack;
            crack.wave = Waveform::Square;
            crack.frequency = 620.0f;
            crack.frequencyEnd = 300.0f;
            crack.gate = 0.01f;
            crack.envelope = Shape(0.001f, 0.03f, 0.0f, 0.03f);
            crack.filter = FilterMode::LowPass;
            crack.cutoff = 3000.0f;
            crack.gain = 0.25f;
            seq.Add(crack, 0.0f);
            seq.Add(NoiseBurst(FilterMode::BandPass, 2500.0f, 1200.0f, 0.008f, 0.05f, 0.7f, 22),
                    0.0f);
            break;
        }
        // This is variant 2. A further variant needs its own case as well as a higher
        // kHitVariants, or it would repeat this sound under another name.
        default: {
            seq.Add(Thump(160.0f, 48.0f, 0.1f, 0.16f), 0.0f);
            seq.Add(NoiseBurst(FilterMode::LowPass, 3000.0f, 400.0f, 0.015f, 0.09f, 0.65f, 23),
                    0.0f);
            Tone slap;
            slap.wave = Waveform::Triangle;
            slap.frequency = 900.0f;
            slap.frequencyEnd = 380.0f;
            slap.gate = 0.015f;
            slap.envelope = Shape(0.001f, 0.04f, 0.0f, 0.04f);
            slap.gain = 0.3f;
            seq.Add(slap, 0.003f);
            break;
        }
    }
    // Named after the folded index, so variant 4 is called hit_1, just like variant 1.
    return Build(seq, sampleRate, "hit_" + std::to_string(v), kEffectPeak);
}

SoundClip SoundEffects::Death(int sampleRate, int variant) {
    // Same folding as in Hit, here into 0 or 1: -3 gives -1, then 1.
    const int v = ((variant % kDeathVariants) + kDeathVariants) % kDeathVariants;
    ToneSequence seq;
    if (v == 0) {
        // A falling groan, then the body meeting the ground.
        Tone groan;
        groan.wave = Waveform::Saw;
        groan.voices = 3;
        groan.detuneCents = 12.0f;
        groan.frequency = 330.0f;
        groan.frequencyEnd = 90.0f;
        groan.sweepTime = 0.6f;
        groan.vibratoHz = 7.0f;
        groan.vibratoCents = 30.0f;
        groan.filter = FilterMode::LowPass;
        groan.cutoff = 2200.0f;
        groan.cutoffEnd = 300.0f;
        groan.resonance = 1.0f;
        groan.gate = 0.45f;
        groan.envelope = Shape(0.01f, 0.4f, 0.6f, 0.25f);
        groan.gain = 0.7f;
        seq.Add(groan, 0.0f);
        seq.Add(NoiseBurst(FilterMode::LowPass, 1200.0f, 200.0f, 0.05f, 0.3f, 0.25f, 31), 0.0f);
        Tone fall = Thump(120.0f, 40.0f, 0.1f, 0.2f);
        fall.gain = 0.8f;
        // The fall lands at 0.45, the moment the groan's gate closes, and the noise below shares
        // that start. Move all three values together.
        seq.Add(fall, 0.45f);
        seq.Add(NoiseBurst(FilterMode::LowPass, 900.0f, 150.0f, 0.02f, 0.15f, 0.4f, 32), 0.45f);
    } else {
        // A magic poof: a breath of noise and a two-octave drop.
        Tone poof = NoiseBurst(FilterMode::BandPass, 2600.0f, 300.0f, 0.2f, 0.4f, 0.8f, 33);
        poof.envelope = Shape(0.01f, 0.4f, 0.3f, 0.35f);
        poof.resonance = 1.5f;
        seq.Add(poof, 0.0f);
        Tone drop;
        drop.wave = Waveform::Square;
        drop.pulseWidth = 0.25f;
        drop.frequency = 660.0f;
        drop.frequencyEnd = 165.0f;
        drop.sweepTime = 0.35f;
        drop.vibratoHz = 10.0f;
        drop.vibratoCents = 40.0f;
        drop.filter = FilterMode::LowPass;
        drop.cutoff = 2500.0f;
        drop.gate = 0.3f;
        drop.envelope = Shape(0.005f, 0.3f, 0.3f, 0.2f);
        drop.gain = 0.3f;
        seq.Add(drop, 0.0f);
        // Copied once the drop is complete, so its sweep time, vibrato, filter and envelope carry
        // over and both layers glide as one. 330 to 82 keeps it about an octave below 660 to 165.
        Tone under = drop;
        under.wave = Waveform::Triangle;
        under.frequency = 330.0f;
        under.frequencyEnd = 82.0f;
        under.gain = 0.4f;
        seq.Add(under, 0.0f);
    }
    return Build(seq, sampleRate, "death_" + std::to_string(v), kEffectPeak);
}

SoundClip SoundEffects::Win(int sampleRate) {
    ToneSequence seq;
    // A quick major run up into a held C major chord, with an echo of the run.
    const float run[] = {67.0f, 72.0f, 76.0f, 79.0f};
    // The notes start at 0, 0.09, 0.18 and 0.27, and the chord follows at 0.38. Echoes come 0.16
    // after their note, so the last one, at 0.43, sounds under the chord.
    for (int i = 0; i < 4; ++i) {
        seq.Add(Chip(run[i], 0.07f, 0.5f), 0.09f * i);
        Tone echo = Chip(run[i], 0.07f, 0.18f);
        echo.cutoff = 2500.0f;
        seq.Add(echo, 0.09f * i + 0.16f);
    }
    const float chord[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (float n : chord) {
        seq.Add(Chip(n, 0.75f, 0.32f), 0.38f);
        // An octave above each chord note and 0.07 later, so the shimmer opens after the chord has
        // struck.
        Tone shine = Bell(n + 12.0f, 0.3f, 0.1f);
        shine.vibratoHz = 5.0f;
        shine.vibratoCents = 10.0f;
        seq.Add(shine, 0.45f);
    }
    Tone bass;
    bass.wave = Waveform::Triangle;
    bass.frequency = Note(48.0f);
    bass.gate = 0.75f;
    bass.envelope = Shape(0.005f, 0.4f, 0.6f, 0.4f);
    bass.gain = 0.5f;
    seq.Add(bass, 0.38f);
    return Build(seq, sampleRate, "win", kEffectPeak);
}

SoundClip SoundEffects::Lose(int sampleRate) {
    ToneSequence seq;
    // G, E flat, D, and a long sinking C: a minor phrase that falls.
    const float phrase[] = {67.0f, 63.0f, 62.0f};
    // Settings shared by all four melody notes; frequency and gate are filled in on each copy.
    Tone voice;
    voice.wave = Waveform::Square;
    voice.voices = 2;
    voice.detuneCents = 6.0f;
    voice.filter = FilterMode::LowPass;
    voice.cutoff = 1800.0f;
    voice.envelope = Shape(0.02f, 0.3f, 0.6f, 0.15f);
    voice.gain = 0.45f;
    for (int i = 0; i < 3; ++i) {
        Tone t = voice;
        t.frequency = Note(phrase[i]);
        t.gate = 0.2f;
        // Starts at 0, 0.26 and 0.52, which puts the last note at 0.78 = 3 * 0.26. A new step must
        // also move that note and the chord under it.
        seq.Add(t, 0.26f * i);
    }
    Tone last = voice;
    last.frequency = Note(60.0f);
    // Half a semitone under C, so the pitch sags from about 261.6 to 254.2 Hz.
    last.frequencyEnd = Note(59.5f);
    last.gate = 0.8f;
    last.vibratoHz = 5.0f;
    last.vibratoCents = 25.0f;
    last.vibratoDelay = 0.25f;
    last.cutoffEnd = 700.0f;
    last.envelope = Shape(0.02f, 0.5f, 0.7f, 0.5f);
    seq.Add(last, 0.78f);
    // A soft C minor chord underneath the last note.
    for (float n : {48.0f, 51.0f, 55.0f}) {
        Tone pad;
        pad.wave = Waveform::Triangle;
        pad.frequency = Note(n);
        pad.gate = 0.8f;
        // The slower attack of 0.08 lets the chord rise under the melody note, while gate and
        // release match that note so they end together.
        pad.envelope = Shape(0.08f, 0.5f, 0.6f, 0.5f);
        pad.gain = 0.25f;
        seq.Add(pad, 0.78f);
    }
    return Build(seq, sampleRate, "lose", kEffectPeak);
}

SoundClip SoundEffects::Coin(int sampleRate) {
    ToneSequence seq;
    // Short on purpose: the counter plays it again and again while it counts up.
    const float sparkle[] = {88.0f, 92.0f, 95.0f};
    for (int i = 0; i < 3; ++i) {
        Tone t;
        t.wave = Waveform::Square;
        t.frequency = Note(sparkle[i]);
        t.filter = FilterMode::LowPass;
        t.cutoff = 7000.0f;
        t.gate = 0.03f;
        t.envelope = Shape(0.001f, 0.12f, 0.0f, 0.12f);
        t.gain = 0.4f;
        seq.Add(t, 0.05f * i);
        Tone ring = Bell(sparkle[i] + 12.0f, 0.02f, 0.2f);
        ring.envelope = Shape(0.002f, 0.25f, 0.0f, 0.2f);
        seq.Add(ring, 0.05f * i);
    }
    return Build(seq, sampleRate, "coin", kSoftPeak);
}

SoundClip SoundEffects::LevelUp(int sampleRate) {
    ToneSequence seq;
    const float run[] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f, 91.0f};
    for (int i = 0; i < 6; ++i) {
        Tone t = Chip(run[i], 0.05f, 0.4f);
        t.pulseWidth = 0.3f;
        // Six notes at steps of 0.06 fill the time up to 0.36, where the held notes come in. The
        // rise below has a gate of 0.36 and closes at the same moment.
        seq.Add(t, 0.06f * i);
    }
    for (float n : {84.0f, 91.0f}) {
        Tone hold = Chip(n, 0.4f, 0.25f);
        hold.vibratoHz = 6.0f;
        hold.vibratoCents = 15.0f;
        seq.Add(hold, 0.36f);
        seq.Add(Bell(n + 12.0f, 0.2f, 0.08f), 0.4f);
    }
    Tone rise;
    rise.wave = Waveform::Sine;
    rise.frequency = 400.0f;
    rise.frequencyEnd = 1600.0f;
    rise.gate = 0.36f;
    rise.envelope = Shape(0.1f, 0.3f, 0.8f, 0.1f);
    rise.gain = 0.15f;
    seq.Add(rise, 0.0f);
    Tone swish = NoiseBurst(FilterMode::HighPass, 3000.0f, 8000.0f, 0.3f, 0.2f, 0.08f, 41);
    // An attack of 0.2 in a gate of 0.3 makes the noise swell towards the held notes rather than
    // burst.
    swish.envelope = Shape(0.2f, 0.2f, 0.5f, 0.2f);
    seq.Add(swish, 0.0f);
    return Build(seq, sampleRate, "level_up", kEffectPeak);
}

SoundClip SoundEffects::Attack(int sampleRate) {
    ToneSequence seq;
    // Air moved by a blade: band-passed noise that swells and sweeps upwards.
    Tone air = NoiseBurst(FilterMode::BandPass, 500.0f, 3500.0f, 0.12f, 0.15f, 0.9f, 51);
    air.envelope = Shape(0.06f, 0.15f, 0.3f, 0.12f);
    air.resonance = 2.0f;
    seq.Add(air, 0.0f);
    Tone body = NoiseBurst(FilterMode::BandPass, 300.0f, 1200.0f, 0.1f, 0.12f, 0.5f, 52);
    // This layer starts 0.01 late with an attack 0.01 shorter, so both layers peak together at
    // 0.06.
    body.envelope = Shape(0.05f, 0.12f, 0.3f, 0.1f);
    seq.Add(body, 0.01f);
    return Build(seq, sampleRate, "attack", kEffectPeak);
}

SoundClip SoundEffects::Skill(int sampleRate) {
    ToneSequence seq;
    Tone gust = NoiseBurst(FilterMode::BandPass, 300.0f, 5000.0f, 0.3f, 0.2f, 0.8f, 61);
    gust.envelope = Shape(0.15f, 0.2f, 0.5f, 0.25f);
    gust.resonance = 3.0f;
    seq.Add(gust, 0.0f);
    Tone charge;
    charge.wave = Waveform::Saw;
    charge.voices = 3;
    charge.detuneCents = 20.0f;
    charge.frequency = 220.0f;
    charge.frequencyEnd = 880.0f;
    charge.sweepTime = 0.4f;
    charge.filter = FilterMode::LowPass;
    charge.cutoff = 800.0f;
    charge.cutoffEnd = 4000.0f;
    charge.gate = 0.35f;
    charge.envelope = Shape(0.05f, 0.3f, 0.6f, 0.25f);
    charge.gain = 0.35f;
    seq.Add(charge, 0.0f);
    // Note 93 is 1760 Hz, an octave above where the charge ends, and 100 is a fifth higher still;
    // they chime as the sweep nears its top at 0.4.
    seq.Add(Bell(93.0f, 0.05f, 0.2f), 0.3f);
    seq.Add(Bell(100.0f, 0.05f, 0.15f), 0.38f);
    return Build(seq, sampleRate, "skill", kEffectPeak);
}

SoundClip SoundEffects::Impact(int sampleRate) {
    ToneSequence seq;
    Tone thud = Thump(140.0f, 45.0f, 0.1f, 0.18f);
    thud.gate = 0.03f;
    seq.Add(thud, 0.0f);
    seq.Add(NoiseBurst(FilterMode::LowPass, 2500.0f, 300.0f, 0.02f, 0.1f, 0.7f, 71), 0.0f);
    // A brief mid-band tick over the longer low-pass noise marks the moment of contact.
    seq.Add(NoiseBurst(FilterMode::BandPass, 1800.0f, 0.0f, 0.005f, 0.02f, 0.4f, 72), 0.0f);
    return Build(seq, sampleRate, "impact", kEffectPeak);
}

}  // namespace platform
