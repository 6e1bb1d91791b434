#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A sound whose PCM is worked out as it is played rather than held: a pass of FrameCount()
// frames that reads wrap round, so a loop never ends. Immutable once built and read from the
// audio thread: Read must not allocate, lock or wait, and costs a bounded amount per frame.
class SoundStream {
public:
    virtual ~SoundStream() = default;

    virtual int SampleRate() const = 0;
    // 1 (mono) or 2 (interleaved stereo).
    virtual int ChannelCount() const = 0;
    // Frames of one pass; never 0.
    virtual std::size_t FrameCount() const = 0;
    // Writes `frames` signed 16-bit frames from `firstFrame` (taken modulo FrameCount()) on,
    // going round to the start at the end of a pass. Safe from several threads at once.
    virtual void Read(std::size_t firstFrame, int16_t* out, std::size_t frames) const = 0;
    // What the stream keeps in memory, in bytes.
    virtual std::size_t ResidentBytes() const = 0;
};

}  // namespace platform
