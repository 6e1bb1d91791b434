#pragma once

#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerDevice.h"

namespace platform {

// Plays through SDL_mixer. Works with no sound card under SDL_AUDIODRIVER=dummy; when the
// device cannot be opened it logs a warning once and stays silent. Clips are converted to
// mixer data on first use and kept while the backend lives. One instance at a time: the
// mixer device is process-wide.
class MixerAudioBackend final : public AudioBackend {
public:
    // Mixing voices per one-shot channel; when all are busy the oldest is cut off.
    static constexpr int kSoundVoices = 12;
    static constexpr int kInterfaceVoices = 4;

    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void StartMusic(const SoundClipPtr& clip) override;
    void StopMusic() override;
    void PlayOneShot(const SoundClipPtr& clip, AudioChannel channel, float volume) override;
    void SetChannelVolume(AudioChannel channel, float volume) override;

    bool IsOpen() const { return device_.IsOpen(); }
    bool IsMusicPlaying() const;
    // The mixing voices a one-shot channel owns, as SDL_mixer channel numbers.
    static int FirstVoice(AudioChannel channel);
    static int VoiceCount(AudioChannel channel);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    struct CachedChunk {
        SoundClipPtr clip;  // keeps the key's address from being reused
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };
    struct CachedMusic {
        SoundClipPtr clip;
        std::unique_ptr<Mix_Music, MusicDeleter> music;
    };

    Mix_Chunk* ChunkFor(const SoundClipPtr& clip);
    Mix_Music* MusicFor(const SoundClipPtr& clip);
    int PickVoice(AudioChannel channel) const;
    void ApplyVoiceVolume(int voice, AudioChannel channel);

    // Declared first so the device closes after every chunk and music is freed.
    MixerDevice device_;
    std::map<const SoundClip*, CachedChunk> chunks_;
    std::map<const SoundClip*, CachedMusic> music_;
    std::array<float, kAudioChannelCount> channelVolumes_{1.0f, 1.0f, 1.0f};
    // The own volume of the one-shot each voice played last.
    std::array<float, kSoundVoices + kInterfaceVoices> voiceVolumes_{};
};

}  // namespace platform
