#pragma once

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/audio/ToneLoopStream.h"

namespace platform {

// The looping battle tune: 16 bars at 120 beats a minute in C major (bass, arpeggiated
// chords, a lead with a stereo echo, and drums). The clip is exactly the loop, and every
// tail that rings past the end is folded to the start, so it repeats without a seam.
class BackgroundTune {
public:
    static constexpr int kBars = 16;
    static constexpr int kBeatsPerBar = 4;
    static constexpr float kBeatsPerMinute = 120.0f;

    static SoundClip Render(int sampleRate);
    // The same frames as Render, mixed as they are read (what the game plays).
    static std::shared_ptr<const ToneLoopStream> Stream(int sampleRate);
    static std::size_t LoopFrames(int sampleRate);
    static double LoopSeconds() { return kBars * kBeatsPerBar * 60.0 / kBeatsPerMinute; }
};

}  // namespace platform
