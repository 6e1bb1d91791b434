#include "platform/audio/MixerAudioBackend.h"

#include <cmath>
#include <string>

#include "platform/audio/WavStream.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

int MixerLevel(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

int GroupTag(AudioChannel channel) {
    return static_cast<int>(AudioChannelIndex(channel));
}

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
    if (!IsOpen()) {
        return;
    }
    Mix_AllocateChannels(kSoundVoices + kInterfaceVoices);
    for (AudioChannel channel : {AudioChannel::Sound, AudioChannel::Interface}) {
        const int first = FirstVoice(channel);
        Mix_GroupChannels(first, first + VoiceCount(channel) - 1, GroupTag(channel));
        SetChannelVolume(channel, channelVolumes_[AudioChannelIndex(channel)]);
    }
    Mix_VolumeMusic(MixerLevel(channelVolumes_[AudioChannelIndex(AudioChannel::Music)]));
}

MixerAudioBackend::~MixerAudioBackend() {
    if (IsOpen()) {
        // Halt before freeing: the mixer thread must not read a chunk being freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

int MixerAudioBackend::FirstVoice(AudioChannel channel) {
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
    return 0;
}

bool MixerAudioBackend::IsMusicPlaying() const {
    return IsOpen() && Mix_PlayingMusic() != 0;
}

void MixerAudioBackend::StartMusic(const SoundClipPtr& clip) {
    if (!IsOpen()) {
        return;
    }
    Mix_Music* music = MusicFor(clip);
    if (music == nullptr) {
        return;
    }
    Mix_VolumeMusic(MixerLevel(channelVolumes_[AudioChannelIndex(AudioChannel::Music)]));
    if (Mix_PlayMusic(music, -1) != 0) {
        Log::Warning("Music '" + clip->Name() + "' could not be played: " + Mix_GetError());
    }
}

void MixerAudioBackend::StopMusic() {
    if (IsOpen()) {
        Mix_HaltMusic();
    }
}

void MixerAudioBackend::PlayOneShot(const SoundClipPtr& clip, AudioChannel channel, float volume) {
    if (!IsOpen() || VoiceCount(channel) == 0) {
        return;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return;
    }
    const int voice = PickVoice(channel);
    Mix_HaltChannel(voice);
    voiceVolumes_[static_cast<size_t>(voice)] = volume;
    ApplyVoiceVolume(voice, channel);
    if (Mix_PlayChannel(voice, chunk, 0) < 0) {
        Log::Warning("Sound '" + clip->Name() + "' could not be played: " + Mix_GetError());
    }
}

void MixerAudioBackend::SetChannelVolume(AudioChannel channel, float volume) {
    channelVolumes_[AudioChannelIndex(channel)] = volume;
    if (!IsOpen()) {
        return;
    }
    if (channel == AudioChannel::Music) {
        Mix_VolumeMusic(MixerLevel(volume));
        return;
    }
    const int first = FirstVoice(channel);
    for (int voice = first; voice < first + VoiceCount(channel); ++voice) {
        ApplyVoiceVolume(voice, channel);
    }
}

int MixerAudioBackend::PickVoice(AudioChannel channel) const {
    const int tag = GroupTag(channel);
    int voice = Mix_GroupAvailable(tag);
    if (voice < 0) {
        voice = Mix_GroupOldest(tag);
    }
    // Every voice of the group may have stopped between the two calls.
    return voice < 0 ? FirstVoice(channel) : voice;
}

void MixerAudioBackend::ApplyVoiceVolume(int voice, AudioChannel channel) {
    const float level =
        voiceVolumes_[static_cast<size_t>(voice)] * channelVolumes_[AudioChannelIndex(channel)];
    Mix_Volume(voice, MixerLevel(level));
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const SoundClipPtr& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
        return it->second.chunk.get();
    }
    // Loading through WAV bytes lets the mixer convert to whatever format the device got.
    SDL_RWops* rw = WavStream::Open(clip);
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    if (!chunk) {
        Log::Warning("Sound '" + clip->Name() + "' could not be loaded: " + Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* raw = chunk.get();
    chunks_.emplace(clip.get(), CachedChunk{clip, std::move(chunk)});
    return raw;
}

Mix_Music* MixerAudioBackend::MusicFor(const SoundClipPtr& clip) {
    if (auto it = music_.find(clip.get()); it != music_.end()) {
        return it->second.music.get();
    }
    // The mixer streams music from its source while it plays: a view of the clip's own
    // samples, where WAV bytes would be a second copy of the whole loop.
    CachedMusic entry{clip, nullptr};
    SDL_RWops* rw = WavStream::Open(clip);
    entry.music.reset(rw ? Mix_LoadMUS_RW(rw, 1) : nullptr);
    if (!entry.music) {
        Log::Warning("Music '" + clip->Name() + "' could not be loaded: " + Mix_GetError());
        return nullptr;
    }
    Mix_Music* raw = entry.music.get();
    music_.emplace(clip.get(), std::move(entry));
    return raw;
}

}  // namespace platform
