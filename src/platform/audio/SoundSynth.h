#pragma once

#include <vector>

#include "platform/audio/Tone.h"

namespace platform {

// Renders tones into mono sample runs.
class SoundSynth {
public:
    // The tone from note-on until its release has died away, unscaled by pan.
    static std::vector<float> Render(const Tone& tone, int sampleRate);
    // Seconds from note-on until silence.
    static float Length(const Tone& tone) { return tone.gate + tone.envelope.release; }
};

}  // namespace platform
