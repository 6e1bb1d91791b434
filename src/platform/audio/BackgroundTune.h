#pragma once

#include "platform/audio/SoundClip.h"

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
    static double LoopSeconds() { return kBars * kBeatsPerBar * 60.0 / kBeatsPerMinute; }
};

}  // namespace platform
