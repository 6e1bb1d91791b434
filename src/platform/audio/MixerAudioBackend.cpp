/*
 * Gives each channel its own range of mixer voices and turns volumes into voice gains. The
 * device's callback mixes on another thread, so each use of the mixer happens under the device
 * lock. A one-shot's own volume is kept beside its channel's, so a channel change can work out the
 * gains afresh.
 */
#include "platform/audio/MixerAudioBackend.h"

namespace platform {

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
    // The lock is released at the end of this body, before the device member is destroyed and
    // closes.
    MixerDevice::Lock lock(device_);
    mixer_.StopAll();
}

int MixerAudioBackend::FirstVoice(AudioChannel channel) {
    // Sound has voices 0 to 11 and Interface 12 to 15; music uses 16, outside both ranges.
    return channel == AudioChannel::Interface ? kSoundVoices : 0;
}

int MixerAudioBackend::VoiceCount(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Sound:
            return kSoundVoices;
        case AudioChannel::Interface:
            return kInterfaceVoices;
        case AudioChannel::Music:
            break;
    }
    // Zero voices for music makes PlayOneShot turn that channel away before it picks a voice.
    return 0;
}

bool MixerAudioBackend::IsMusicPlaying() const {
    if (!IsOpen()) {
        return false;
    }
    MixerDevice::Lock lock(device_);
    return mixer_.IsPlaying(kMusicVoice);
}

float MixerAudioBackend::VoiceGain(int voice) const {
    MixerDevice::Lock lock(device_);
    return mixer_.Gain(voice);
}

void MixerAudioBackend::StartMusic(const SoundClipPtr& clip) {
    if (!IsOpen() || !clip) {
        return;
    }
    MixerDevice::Lock lock(device_);
    mixer_.Play(kMusicVoice, clip, channelVolumes_[AudioChannelIndex(AudioChannel::Music)], true);
}

void MixerAudioBackend::StopMusic() {
    MixerDevice::Lock lock(device_);
    mixer_.Stop(kMusicVoice);
}

void MixerAudioBackend::PlayOneShot(const SoundClipPtr& clip, AudioChannel channel, float volume) {
    if (!IsOpen() || !clip || VoiceCount(channel) == 0) {
        return;
    }
    MixerDevice::Lock lock(device_);
    const int voice = mixer_.PickVoice(FirstVoice(channel), VoiceCount(channel));
    // Must be stored before VoiceLevel reads it: 0.5 on a channel at 0.8 plays at 0.4.
    voiceVolumes_[static_cast<size_t>(voice)] = volume;
    mixer_.Play(voice, clip, VoiceLevel(voice, channel), false);
}

void MixerAudioBackend::SetChannelVolume(AudioChannel channel, float volume) {
    // Kept even when the device is closed. It needs no lock, since the callback is given only the
    // mixer.
    channelVolumes_[AudioChannelIndex(channel)] = volume;
    MixerDevice::Lock lock(device_);
    if (channel == AudioChannel::Music) {
        mixer_.SetGain(kMusicVoice, volume);
        return;
    }
    const int first = FirstVoice(channel);
    for (int voice = first; voice < first + VoiceCount(channel); ++voice) {
        mixer_.SetGain(voice, VoiceLevel(voice, channel));
    }
}

float MixerAudioBackend::VoiceLevel(int voice, AudioChannel channel) const {
    return voiceVolumes_[static_cast<size_t>(voice)] * channelVolumes_[AudioChannelIndex(channel)];
}

}  // namespace platform
