/*
 * Tests the stages of sound generation by number: oscillator, envelope, filter, whole tones, the
 * mixing buffer and the final 16-bit clip. Signals are rendered into float vectors, then judged by
 * upward zero crossings for pitch, RMS for level, and their mean or extremes. Tolerances allow for
 * phase, filtering and rounding, while exact comparison is kept for results that must match sample
 * for sample. The tests share only the sample rate and the helpers below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/audio/Envelope.h"
#include "platform/audio/Oscillator.h"
#include "platform/audio/SampleBuffer.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/StateVariableFilter.h"

namespace platform {
namespace {

constexpr int kRate = 44100;

// Upward zero crossings: one per period of a periodic wave.
int Cycles(const std::vector<float>& s, size_t begin = 0, size_t end = 0) {
    // An end of 0 stands for the whole vector.
    if (end == 0) {
        end = s.size();
    }
    int n = 0;
    // Starts one past begin because each step looks back at s[i - 1]. A wave that touches zero and
    // then rises is counted once, on arrival.
    for (size_t i = begin + 1; i < end; ++i) {
        n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    }
    return n;
}

// Leaves out the first begin samples. At least one sample must remain, since the sum is divided by
// their number.
float Rms(const std::vector<float>& s, size_t begin = 0) {
    double sum = 0.0;
    for (size_t i = begin; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - begin)));
}

// The oscillator is passed by value, so the caller's phase does not move. The frequency stays
// constant over the run.
std::vector<float> Sweep(Oscillator osc, float frequency, int samples) {
    std::vector<float> out(static_cast<size_t>(samples));
    for (float& s : out) {
        // The step is a fraction of a period: 440 / 44100 is about 0.01, or roughly 100 samples
        // per period.
        s = osc.Next(frequency / kRate);
    }
    return out;
}

TEST(Oscillator, EveryWaveHasItsPitchAndStaysInRange) {
    for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square}) {
        SCOPED_TRACE(static_cast<int>(wave));
        const std::vector<float> s = Sweep(Oscillator(wave, 0.1f, 1), 440.0f, kRate);
        // The signal lasts one second, so cycles equal hertz. The start phase can add or lose one
        // at the ends.
        EXPECT_NEAR(Cycles(s), 440, 1);
        float lo = 0.0f, hi = 0.0f;
        for (float v : s) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Band-limiting overshoots a little; anything more would be a broken edge.
        EXPECT_GT(hi, 0.9f);
        EXPECT_LT(hi, 1.15f);
        EXPECT_LT(lo, -0.9f);
        EXPECT_GT(lo, -1.15f);
        // No offset: a DC level would thump when the sound starts and stops.
        double mean = 0.0;
        for (float v : s) {
            mean += v;
        }
        EXPECT_NEAR(mean / s.size(), 0.0, 0.02);
    }
}

TEST(Oscillator, NarrowPulseIsCentred) {
    // A pulse that is at one level for a quarter of the period and at the opposite one for the
    // rest would average 0.5 away from zero, so the oscillator must remove that offset. At 441 Hz
    // a period is 100 samples, so whole periods are averaged.
    const std::vector<float> s = Sweep(Oscillator(Waveform::Square, 0.0f, 1, 0.25f), 441.0f, kRate);
    double mean = 0.0;
    for (float v : s) {
        mean += v;
    }
    EXPECT_NEAR(mean / s.size(), 0.0, 0.02);
}

TEST(Oscillator, NoiseIsWhiteAndRepeatsPerSeed) {
    // The step is about 22.7 periods per sample, so a new noise value is due at practically every
    // sample.
    const std::vector<float> a = Sweep(Oscillator(Waveform::Noise, 0.0f, 7), 1.0e6f, 20000);
    const std::vector<float> b = Sweep(Oscillator(Waveform::Noise, 0.0f, 7), 1.0e6f, 20000);
    const std::vector<float> c = Sweep(Oscillator(Waveform::Noise, 0.0f, 8), 1.0e6f, 20000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Uniform on -1..1 has an RMS of 1/sqrt(3).
    EXPECT_NEAR(Rms(a), 0.577f, 0.02f);
    int changes = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        changes += a[i] != a[i - 1] ? 1 : 0;
    }
    // Of 19999 neighbouring pairs at most 98 may be equal; noise held over several samples would
    // fail.
    EXPECT_GT(changes, 19900);
}

TEST(Envelope, RisesDecaysToSustainAndEndsAtZero) {
    struct Case {
        Adsr shape;
        float gate;
    };
    const Case cases[] = {
        {{0.01f, 0.05f, 0.5f, 0.1f}, 0.3f},
        {{0.001f, 0.1f, 0.0f, 0.05f}, 0.2f},  // pluck
        {{0.2f, 0.1f, 0.8f, 0.2f}, 0.05f},    // let go before the attack is done
    };
    for (const Case& c : cases) {
        Envelope env(c.shape, c.gate, kRate);
        const int gate = static_cast<int>(std::lround(c.gate * kRate));
        const int attack = static_cast<int>(std::lround(c.shape.attack * kRate));
        // Gate plus release: in the first case 13230 + 4410 = 17640 samples.
        ASSERT_EQ(env.Length(), gate + static_cast<int>(std::lround(c.shape.release * kRate)));
        std::vector<float> levels;
        for (int i = 0; i < env.Length(); ++i) {
            levels.push_back(env.Next());
        }
        const float top = *std::max_element(levels.begin(), levels.end());
        // When the gate ends first, the level only gets as far up the ramp as time allows: 0.05 /
        // 0.2 = 0.25 in the third case.
        if (attack < gate) {
            EXPECT_FLOAT_EQ(top, 1.0f);
            // Decay times are long enough here to reach within 1% of sustain.
            EXPECT_NEAR(levels[static_cast<size_t>(gate - 1)], c.shape.sustain, 0.01f);
        } else {
            EXPECT_NEAR(top, c.gate / c.shape.attack, 0.01f);
        }
        EXPECT_EQ(levels.back(), 0.0f);
        // No jumps at the release: the biggest step is the attack ramp's.
        for (size_t i = static_cast<size_t>(std::max(attack, 1)); i < levels.size(); ++i) {
            // The attack itself is left out, because a 1 ms ramp climbs about 1/44 = 0.023 per
            // sample, above this limit.
            EXPECT_LT(std::fabs(levels[i] - levels[i - 1]), 0.01f) << "at " << i;
        }
    }
}

TEST(StateVariableFilter, PassesAndStopsTheRightBands) {
    struct Case {
        FilterMode mode;
        float cutoff;
        float tone;
        bool passes;
    };
    // The tones to be stopped lie about three octaves or more from the cutoff, clear of the
    // gradual slope around it.
    const Case cases[] = {
        {FilterMode::LowPass, 1000.0f, 200.0f, true},
        {FilterMode::LowPass, 1000.0f, 8000.0f, false},
        {FilterMode::HighPass, 1000.0f, 8000.0f, true},
        {FilterMode::HighPass, 1000.0f, 100.0f, false},
        {FilterMode::BandPass, 2000.0f, 2000.0f, true},
        {FilterMode::BandPass, 2000.0f, 100.0f, false},
        {FilterMode::BandPass, 2000.0f, 15000.0f, false},
        {FilterMode::None, 100.0f, 8000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at " + std::to_string(c.tone));
        StateVariableFilter filter(c.mode, kRate);
        filter.SetCutoff(c.cutoff, 0.707f);
        std::vector<float> in = Sweep(Oscillator(Waveform::Sine, 0.0f, 1), c.tone, kRate / 4);
        std::vector<float> out;
        for (float v : in) {
            out.push_back(filter.Process(v));
        }
        // Skips about 45 ms of both signals, so the filter's settling does not count towards the
        // gain.
        const float gain = Rms(out, 2000) / Rms(in, 2000);
        if (c.passes) {
            EXPECT_GT(gain, 0.65f);
        } else {
            EXPECT_LT(gain, 0.2f);
        }
    }
}

TEST(SoundSynth, PitchSweepsThenHoldsAndTheToneFadesOut) {
    Tone t;
    t.wave = Waveform::Sine;
    t.frequency = 880.0f;
    t.frequencyEnd = 220.0f;
    t.sweepTime = 0.1f;
    t.gate = 0.5f;
    t.envelope = Adsr{0.001f, 0.05f, 1.0f, 0.05f};
    const std::vector<float> s = SoundSynth::Render(t, kRate);
    // Gate plus release, 0.5 s + 0.05 s, gives 24255 samples.
    ASSERT_EQ(s.size(), static_cast<size_t>(0.55f * kRate));
    // First 20 ms still near the start pitch; 0.2..0.4 s at the end pitch.
    EXPECT_GT(Cycles(s, 0, kRate / 50), 14);
    // The sweep ended at 0.1 s, and 220 Hz over 0.2 s makes 44 cycles.
    EXPECT_NEAR(Cycles(s, kRate / 5, 2 * kRate / 5), 44, 1);
    EXPECT_EQ(s.back(), 0.0f);
}

TEST(SoundSynth, DetunedVoicesKeepTheLevelOfOne) {
    Tone one;
    one.wave = Waveform::Saw;
    one.frequency = 220.0f;
    one.gate = 1.0f;
    one.envelope = Adsr{0.001f, 0.01f, 1.0f, 0.01f};
    Tone stack = one;
    stack.voices = 4;
    stack.detuneCents = 10.0f;
    const float single = Rms(SoundSynth::Render(one, kRate));
    const float wide = Rms(SoundSynth::Render(stack, kRate));
    // Four voices summed without scaling would be about twice as loud when out of step and four
    // times when in step.
    EXPECT_NEAR(wide / single, 1.0f, 0.25f);
}

TEST(SampleBuffer, LoopWrapsTailsAndOneShotDropsThem) {
    const std::vector<float> run{1.0f, 2.0f, 3.0f, 4.0f};
    SampleBuffer loop(kRate, 1, 6, true);
    // Frames 4 and 5 take 1 and 2, then 3 and 4 wrap round to frames 0 and 1.
    loop.Mix(run, 4);
    EXPECT_EQ(loop.Samples(), (std::vector<float>{3, 4, 0, 0, 1, 2}));
    loop.Mix(run, 13);  // starts beyond the end: lands at 13 % 6
    // Mixing adds to what is there: frame 1 held 4 and gains 1, frame 4 held 1 and gains 4.
    EXPECT_EQ(loop.Samples(), (std::vector<float>{3, 5, 2, 3, 5, 2}));

    SampleBuffer once(kRate, 1, 6);
    once.Mix(run, 4);
    // Starts past the end, so without looping it leaves no trace.
    once.Mix(run, 9);
    EXPECT_EQ(once.Samples(), (std::vector<float>{0, 0, 0, 0, 1, 2}));
}

TEST(SampleBuffer, PanPlacesMonoInStereo) {
    const std::vector<float> run{1.0f};
    struct Case {
        float pan;
        float left;
        float right;
    };
    // The pan keeps the power constant: 1.414 squared is 2, the same as 1 + 1 at the centre. A pan
    // of 5 is clamped to 1.
    for (const Case& c : {Case{-1.0f, 1.414f, 0.0f}, Case{0.0f, 1.0f, 1.0f},
                          Case{1.0f, 0.0f, 1.414f}, Case{5.0f, 0.0f, 1.414f}}) {
        SampleBuffer b(kRate, 2, 1);
        b.Mix(run, 0, 1.0f, c.pan);
        EXPECT_NEAR(b.Samples()[0], c.left, 0.001f) << c.pan;
        EXPECT_NEAR(b.Samples()[1], c.right, 0.001f) << c.pan;
    }
}

TEST(SampleBuffer, ToClipScalesTheLoudestSampleToThePeak) {
    SampleBuffer b(kRate, 1, 3);
    b.Mix({0.5f, -2.0f, 1.0f}, 0);
    // The loudest magnitude is 2, so the scale is 0.8 / 2 = 0.4. Then 0.5 becomes 0.2 * 32767 =
    // 6553.4, rounded to 6553, and -2 becomes -26213.6, rounded to -26214.
    const SoundClip clip = b.ToClip("x", 0.8f);
    EXPECT_EQ(clip.Samples(), (std::vector<int16_t>{6553, -26214, 13107}));

    // Silence has a peak of 0, so it must skip the division and stay zero. Four stereo frames make
    // eight samples.
    const SoundClip silent = SampleBuffer(kRate, 2, 4).ToClip("quiet", 0.8f);
    EXPECT_EQ(silent.Samples(), std::vector<int16_t>(8, 0));
    EXPECT_EQ(silent.FrameCount(), 4u);
}

TEST(SoundClip, RejectsMalformedPcm) {
    EXPECT_THROW(SoundClip("a", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(SoundClip("a", 44100, 3, {0, 0, 0}), std::invalid_argument);
    // Three samples do not fill whole stereo frames.
    EXPECT_THROW(SoundClip("a", 44100, 2, {0, 0, 0}), std::invalid_argument);
    // 50 samples on two channels are 25 frames, which last 0.25 s at 100 frames per second.
    const SoundClip ok("a", 100, 2, std::vector<int16_t>(50, 0));
    EXPECT_EQ(ok.FrameCount(), 25u);
    EXPECT_DOUBLE_EQ(ok.DurationSeconds(), 0.25);
}

}  // namespace
}  // namespace platform
