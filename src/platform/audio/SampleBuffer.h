#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

// A float mixing buffer (mono or interleaved stereo) that clips are built in. A looping
// buffer wraps whatever runs past its end round to the start, so a loop's ringing tails
// are heard when it starts over and the seam is inaudible.
class SampleBuffer {
public:
    // Throws std::invalid_argument on a non-positive rate or a channel count other than 1/2.
    SampleBuffer(int sampleRate, int channelCount, std::size_t frames, bool looping = false);

    int SampleRate() const { return sampleRate_; }
    int ChannelCount() const { return channelCount_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channelCount_); }
    bool IsLooping() const { return looping_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Adds a mono run starting at `startFrame`, scaled by `gain` and placed by `pan`
    // (-1 left .. 1 right; ignored in mono). A non-looping buffer drops what runs past its end.
    void Mix(const std::vector<float>& mono, std::size_t startFrame, float gain = 1.0f,
             float pan = 0.0f);
    // Adds another buffer of the same layout, shifted by `offsetFrames`.
    void MixBuffer(const SampleBuffer& other, std::size_t offsetFrames, float gain);
    // Converts to a clip whose loudest sample is `peak` (0..1) of full scale; a silent
    // buffer stays silent.
    SoundClip ToClip(std::string name, float peak) const;
    float Peak() const;

    // The left and right gains a mono run is mixed at into stereo (constant power).
    struct PanGains {
        float left;
        float right;
    };
    static PanGains Pan(float pan, float gain);
    // What ToClip multiplies by: `peak` of full scale over the buffer's loudest sample.
    static float PcmScale(float peak, float loudest);
    // One mixed sample as ToClip writes it.
    static int16_t ToPcm(float sample, float scale);

private:
    // Where a frame offset lands, or FrameCount() when it falls off a one-shot's end.
    std::size_t Place(std::size_t frame) const;
    // Calls add(sourceOffset, frame, count) for each contiguous run of `count` frames from
    // `startFrame` on, wrapping when looping and stopping at a one-shot's end.
    template <typename AddSpan>
    void ForEachSpan(std::size_t startFrame, std::size_t count, AddSpan add);

    int sampleRate_;
    int channelCount_;
    bool looping_;
    std::vector<float> samples_;
};

}  // namespace platform
