/*
 * Checks and clamps sound requests, then forwards them to the backend, which does the playing. The
 * manager keeps its own copy of the channel volumes and of the current music clip, so its getters
 * answer without asking the backend. Each copy is updated just before the matching backend call,
 * and the two must stay paired.
 */
#include "platform/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/log/Log.h"

namespace platform {
namespace {

float ClampVolume(float volume) {
    // A NaN would slip through std::clamp and later become an undefined integer level.
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

SoundManager::SoundManager(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        throw std::invalid_argument("SoundManager needs a backend");
    }
    // The volumes already hold their defaults here, since member initialisers run before the
    // constructor body.
    for (AudioChannel channel :
         {AudioChannel::Music, AudioChannel::Sound, AudioChannel::Interface}) {
        backend_->SetChannelVolume(channel, Volume(channel));
    }
}

void SoundManager::SetVolume(AudioChannel channel, float volume) {
    const float clamped = ClampVolume(volume);
    volumes_[AudioChannelIndex(channel)] = clamped;
    backend_->SetChannelVolume(channel, clamped);
}

void SoundManager::PlayMusic(const SoundClipPtr& clip) {
    if (!clip) {
        Log::Warning("PlayMusic called without a clip; ignored");
        return;
    }
    // Clips are compared by pointer, so two clips with identical samples still count as different
    // music.
    if (clip == music_ && ignoreRepeatedMusic_) {
        return;
    }
    music_ = clip;
    backend_->StartMusic(clip);
}

void SoundManager::StopMusic() {
    if (!music_) {
        return;
    }
    music_.reset();
    backend_->StopMusic();
}

void SoundManager::PlaySound(const SoundClipPtr& clip, float volume) {
    PlayOneShot(AudioChannel::Sound, clip, volume);
}

void SoundManager::PlayInterfaceSound(const SoundClipPtr& clip, float volume) {
    PlayOneShot(AudioChannel::Interface, clip, volume);
}

void SoundManager::PlayOneShot(AudioChannel channel, const SoundClipPtr& clip, float volume) {
    if (!clip) {
        Log::Warning("One-shot on the " + std::string(AudioChannelName(channel)) +
                     " channel without a clip; ignored");
        return;
    }
    // Only the one-shot's own volume goes along; the channel volume reaches the backend
    // separately, through SetChannelVolume.
    backend_->PlayOneShot(clip, channel, ClampVolume(volume));
}

}  // namespace platform
