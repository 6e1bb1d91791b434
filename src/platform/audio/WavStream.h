#pragma once

#include <SDL_rwops.h>

#include "platform/audio/SoundClip.h"

namespace platform {

// A clip read as WAV bytes (WavEncoder's layout) straight from its samples, without a copy:
// the mixer streams music from its source for as long as the music plays, and the game's
// loop is megabytes. The stream holds the clip; closing the stream (SDL_RWclose, or the
// mixer when it frees what it loaded with freesrc) lets it go.
class WavStream {
public:
    // Null when SDL cannot make a stream; on a big-endian host the samples are not the
    // file's bytes, so it falls back to an encoded copy there.
    static SDL_RWops* Open(SoundClipPtr clip);
};

}  // namespace platform
