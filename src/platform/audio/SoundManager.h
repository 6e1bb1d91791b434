#pragma once

#include <array>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundClip.h"

namespace platform {

// The engine's sound service: music, sound-effect and interface channels, each with a
// volume from 0 to 1, one looping music track and one-shot sounds. A channel at volume 0
// is muted but keeps playing, so turning it up again is heard at once.
class SoundManager {
public:
    // Throws std::invalid_argument on a null backend. Pushes the initial volumes (all 1)
    // to the backend so both agree from the start.
    explicit SoundManager(std::unique_ptr<AudioBackend> backend);

    // Clamped to 0..1; NaN counts as 0.
    void SetVolume(AudioChannel channel, float volume);
    float Volume(AudioChannel channel) const { return volumes_[AudioChannelIndex(channel)]; }
    bool IsMuted(AudioChannel channel) const { return Volume(channel) == 0.0f; }

    // When set (the default), asking for the music that is already playing does nothing,
    // so a scene entered again does not restart its tune. When cleared, it restarts.
    void SetIgnoreRepeatedMusic(bool ignore) { ignoreRepeatedMusic_ = ignore; }
    bool IgnoresRepeatedMusic() const { return ignoreRepeatedMusic_; }

    // Plays `clip` as looping music; another clip replaces the current one. A null clip
    // is logged and ignored.
    void PlayMusic(const SoundClipPtr& clip);
    void StopMusic();
    // The music playing, or null.
    const SoundClipPtr& CurrentMusic() const { return music_; }

    // One-shots on the sound-effect channel and on the interface channel; `volume` is
    // clamped like a channel volume. A null clip is logged and ignored.
    void PlaySound(const SoundClipPtr& clip, float volume = 1.0f);
    void PlayInterfaceSound(const SoundClipPtr& clip, float volume = 1.0f);

    AudioBackend& Backend() { return *backend_; }

private:
    void PlayOneShot(AudioChannel channel, const SoundClipPtr& clip, float volume);

    std::unique_ptr<AudioBackend> backend_;
    std::array<float, kAudioChannelCount> volumes_{1.0f, 1.0f, 1.0f};
    SoundClipPtr music_;
    bool ignoreRepeatedMusic_ = true;
};

}  // namespace platform
