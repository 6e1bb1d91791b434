#pragma once

#include <cstdint>

#include <array>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace platform {

// Plays through SDL's audio device with our own voice mixer: the clips are in-memory PCM,
// so no decoder library is needed. Works with no sound card under SDL_AUDIODRIVER=dummy;
// when the device cannot be opened it logs a warning once and stays silent. One instance at
// a time: the device is process-wide.
class MixerAudioBackend final : public AudioBackend {
public:
    // Mixing voices per one-shot channel; when all are busy the oldest is cut off.
    static constexpr int kSoundVoices = 12;
    static constexpr int kInterfaceVoices = 4;
    // The voice after the one-shot voices plays the music.
    static constexpr int kMusicVoice = kSoundVoices + kInterfaceVoices;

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
    // The gain a mixing voice plays at now: its one-shot's own volume times its channel's.
    float VoiceGain(int voice) const;
    // The mixing voices a one-shot channel owns.
    static int FirstVoice(AudioChannel channel);
    static int VoiceCount(AudioChannel channel);

private:
    float VoiceLevel(int voice, AudioChannel channel) const;

    // Declared before the device, so the device (and its thread) stops first.
    VoiceMixer mixer_{MixerDevice::kSampleRate, kMusicVoice + 1};
    MixerDevice device_{mixer_};
    std::array<float, kAudioChannelCount> channelVolumes_{1.0f, 1.0f, 1.0f};
    // The own volume of the one-shot each voice played last.
    std::array<float, kMusicVoice> voiceVolumes_{};
};

}  // namespace platform
