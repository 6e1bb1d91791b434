/*
 * Turns a list of placed tones into samples, either mixed whole into a buffer or handed as parts
 * to a stream that mixes them while it is read. Both paths strip gain and pan from a tone, use the
 * result as a hash key, render each distinct key once through PcmTone, and apply the single
 * event's gain and pan afterwards. Start times are rounded to frames the same way in both, so a
 * stream and a buffer of one score line up.
 */
#include "platform/audio/ToneSequence.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "platform/audio/Envelope.h"
#include "platform/audio/PcmTone.h"
#include "platform/audio/SoundSynth.h"

namespace platform {
namespace {

// Hashes the fields that shape a rendered tone. Pan and gain are left out, which suits keys from
// RenderKey, where both are fixed. A field missing here would only cost collisions, since the map
// settles equality with Tone's own ==.
struct ToneHash {
    std::size_t operator()(const Tone& t) const {
        std::size_t h = 0;
        auto mix = [&h](auto value) {
            h ^= std::hash<decltype(value)>{}(value) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        mix(static_cast<int>(t.wave));
        mix(t.gate);
        mix(t.envelope.attack);
        mix(t.envelope.decay);
        mix(t.envelope.sustain);
        mix(t.envelope.release);
        mix(t.frequency);
        mix(t.frequencyEnd);
        mix(t.sweepTime);
        mix(t.vibratoCents);
        mix(t.voices);
        mix(t.detuneCents);
        mix(t.pulseWidth);
        mix(static_cast<int>(t.filter));
        mix(t.cutoff);
        mix(t.cutoffEnd);
        mix(t.seed);
        return h;
    }
};

// What a tone is rendered as: gain and pan are applied when mixing, so an echo costs no
// rendering.
Tone RenderKey(const Tone& tone) {
    Tone key = tone;
    key.pan = 0.0f;
    key.gain = 1.0f;
    return key;
}

}  // namespace

void ToneSequence::Add(const Tone& tone, float at) {
    events_.push_back({tone, std::max(at, 0.0f)});
}

float ToneSequence::Length() const {
    float end = 0.0f;
    // An early long tone can outlast a later short one, so the end is a maximum: 0 s + 3 s beats 2
    // s + 0.5 s. Without events it stays 0.
    for (const Event& e : events_) {
        end = std::max(end, e.at + SoundSynth::Length(e.tone));
    }
    return end;
}

SampleBuffer ToneSequence::Render(int sampleRate, int channelCount) const {
    // One frame of slack so rounding of start times never drops a tone's last sample.
    const auto frames = static_cast<std::size_t>(std::ceil(Length() * sampleRate)) + 1;
    // Half a second at 48000 Hz makes 24000 + 1 = 24001 frames, and an empty sequence still asks
    // for one.
    SampleBuffer buffer(sampleRate, channelCount, frames);
    RenderInto(buffer);
    return buffer;
}

SampleBuffer ToneSequence::RenderLoop(int sampleRate, int channelCount, std::size_t frames) const {
    SampleBuffer buffer(sampleRate, channelCount, frames, true);
    RenderInto(buffer);
    return buffer;
}

std::shared_ptr<const ToneLoopStream> ToneSequence::StreamLoop(int sampleRate, int channelCount,
                                                               std::size_t frames,
                                                               float peak) const {
    if (frames == 0) {
        throw std::invalid_argument("ToneSequence: a loop needs frames");
    }
    // Each distinct tone once, as RenderInto renders them; the placements keep the event
    // order. The runs' places are worked out first, so they fill one exact allocation.
    struct Run {
        std::size_t offset;
        std::size_t length;
        float unit;
        bool rendered;
    };
    std::unordered_map<Tone, Run, ToneHash> runs;
    std::size_t total = 0;
    for (const Event& e : events_) {
        const Tone key = RenderKey(e.tone);
        // Offsets are running sums: distinct tones of 100 and 40 frames sit at 0 and 100 and total
        // 140, while a repeat of the first adds nothing.
        if (runs.find(key) == runs.end()) {
            const auto length =
                static_cast<std::size_t>(Envelope(key.envelope, key.gate, sampleRate).Length());
            runs.emplace(key, Run{total, length, 0.0f, false});
            total += length;
        }
    }
    std::vector<int16_t> tones(total);
    std::vector<ToneLoopStream::Placement> placements;
    placements.reserve(events_.size());
    for (const Event& e : events_) {
        const Tone key = RenderKey(e.tone);
        Run& run = runs.at(key);
        if (!run.rendered) {
            const PcmTone tone = PcmTone::From(SoundSynth::Render(key, sampleRate));
            // The run was sized from the envelope alone, so a longer render would spill into the
            // next run in the copy below, and a shorter one would leave zeros at its end.
            if (tone.Samples().size() != run.length) {
                throw std::logic_error("ToneSequence: a tone rendered to another length");
            }
            std::copy(tone.Samples().begin(), tone.Samples().end(),
                      tones.begin() + static_cast<std::ptrdiff_t>(run.offset));
            run.unit = tone.Unit();
            run.rendered = true;
        }
        const auto start = static_cast<std::size_t>(std::lround(e.at * sampleRate));
        // Without two channels pan has no meaning, so both gains are the event's own.
        const SampleBuffer::PanGains gains = channelCount == 2
                                                 ? SampleBuffer::Pan(e.tone.pan, e.tone.gain)
                                                 : SampleBuffer::PanGains{e.tone.gain, e.tone.gain};
        placements.push_back({run.offset, run.length, start, run.unit, gains.left, gains.right});
    }
    return std::make_shared<const ToneLoopStream>(sampleRate, channelCount, frames,
                                                  std::move(tones), std::move(placements), peak);
}

void ToneSequence::RenderInto(SampleBuffer& buffer) const {
    const int rate = buffer.SampleRate();
    // Music repeats itself: each distinct tone is rendered once and mixed wherever it plays.
    std::unordered_map<Tone, std::vector<float>, ToneHash> rendered;
    for (const Event& e : events_) {
        const Tone key = RenderKey(e.tone);
        auto it = rendered.find(key);
        if (it == rendered.end()) {
            // The 16-bit tone a stream keeps, so a stream of this score plays these samples.
            it =
                rendered.emplace(key, PcmTone::From(SoundSynth::Render(key, rate)).Decoded()).first;
        }
        const auto start = static_cast<std::size_t>(std::lround(e.at * rate));
        // The cached samples carry neither gain nor pan, so each placement brings its own here.
        buffer.Mix(it->second, start, e.tone.gain, e.tone.pan);
    }
}

}  // namespace platform
