#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundStream.h"

namespace platform {

// A loop of placed tones mixed as it is read: it keeps each distinct tone's mono run once,
// as 16-bit samples (PcmTone), and where each plays, not the loop's PCM. Its frames are exactly
// those of the same tones mixed into a looping SampleBuffer and turned into a clip
// (ToneSequence::RenderLoop, then ToClip): tails past the end come round to the start, and the
// loudest sample of the whole loop is scaled to the same peak, so the stream can stand in for the
// rendered clip.
class ToneLoopStream final : public SoundStream {
public:
    // One tone played in the loop: `length` samples at `offset` in the tone runs, each worth
    // `unit` (PcmTone::Unit), starting at loop frame `start`, at the given gains (stereo:
    // left and right; mono: left).
    struct Placement {
        std::size_t offset;
        std::size_t length;
        std::size_t start;
        float unit;
        float left;
        float right;
    };

    // `placements` in the order the tones are mixed; float addition is not associative, so
    // that order is part of the sound. Throws std::invalid_argument on a non-positive rate,
    // a channel count other than 1 or 2, no frames, or a placement outside `tones`.
    ToneLoopStream(int sampleRate, int channelCount, std::size_t frames, std::vector<int16_t> tones,
                   std::vector<Placement> placements, float peak);

    int SampleRate() const override { return sampleRate_; }
    int ChannelCount() const override { return channelCount_; }
    std::size_t FrameCount() const override { return frames_; }
    void Read(std::size_t firstFrame, int16_t* out, std::size_t frames) const override;
    std::size_t ResidentBytes() const override;

private:
    // Frames mixed at a time, on the reader's stack.
    static constexpr std::size_t kChunkFrames = 256;

    // Mixes loop frames [first, first + count) into `out` (count <= kChunkFrames, not past
    // the loop's end), as floats before scaling.
    void MixChunk(std::size_t first, std::size_t count, float* out) const;

    int sampleRate_;
    int channelCount_;
    std::size_t frames_;
    std::vector<int16_t> tones_;
    std::vector<Placement> placements_;
    float scale_ = 0.0f;
};

}  // namespace platform
