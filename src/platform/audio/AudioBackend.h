#pragma once

#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundClip.h"

namespace platform {

// What the sound manager needs from a sound output. Volumes reach a backend already
// clamped to 0..1 and clips are never null.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` as looping music at the music channel's volume, replacing any music
    // that is playing.
    virtual void StartMusic(const SoundClipPtr& clip) = 0;
    // Stops the music; nothing happens when none plays.
    virtual void StopMusic() = 0;
    // Plays `clip` once on `channel` (Sound or Interface). It is heard at `volume` times
    // the channel's volume, including after later channel changes.
    virtual void PlayOneShot(const SoundClipPtr& clip, AudioChannel channel, float volume) = 0;
    // Sets a channel's volume; applies at once to everything already playing on it.
    virtual void SetChannelVolume(AudioChannel channel, float volume) = 0;
};

}  // namespace platform
