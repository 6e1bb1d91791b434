#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/Tone.h"
#include "platform/audio/ToneLoopStream.h"

namespace platform {

// A tiny sequencer: tones placed at start times, rendered together into one buffer.
class ToneSequence {
public:
    // `at` in seconds from the start; negative times count as 0.
    void Add(const Tone& tone, float at);
    // Seconds until the last tone has died away.
    float Length() const;
    bool IsEmpty() const { return events_.empty(); }

    // A one-shot buffer just long enough for every tone.
    SampleBuffer Render(int sampleRate, int channelCount) const;
    // A loop of exactly `frames` frames; tones running past the end wrap to the start.
    SampleBuffer RenderLoop(int sampleRate, int channelCount, std::size_t frames) const;
    // The same loop as RenderLoop(...).ToClip(name, peak), mixed only as it is read: it keeps
    // each distinct tone once. Throws std::invalid_argument for a loop of no frames.
    std::shared_ptr<const ToneLoopStream> StreamLoop(int sampleRate, int channelCount,
                                                     std::size_t frames, float peak) const;

private:
    struct Event {
        Tone tone;
        float at;
    };
    void RenderInto(SampleBuffer& buffer) const;

    std::vector<Event> events_;
};

}  // namespace platform
