/*
 * Turns each playback request into an entry in calls_ without producing sound, while music_ and
 * volumes_ track the current state. Entries copy the channel volume when they are made, so a later
 * volume change does not alter what an earlier one-shot reports. The queries scan the same list,
 * so they see only what came in since it was last cleared.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace platform {

void RecordingAudioBackend::StartMusic(const SoundClipPtr& clip) {
    music_ = clip;
    calls_.push_back({CallKind::MusicStarted, clip, AudioChannel::Music,
                      ChannelVolume(AudioChannel::Music), ChannelVolume(AudioChannel::Music)});
}

void RecordingAudioBackend::StopMusic() {
    music_.reset();
    calls_.push_back({CallKind::MusicStopped, nullptr, AudioChannel::Music,
                      ChannelVolume(AudioChannel::Music), ChannelVolume(AudioChannel::Music)});
}

void RecordingAudioBackend::PlayOneShot(const SoundClipPtr& clip, AudioChannel channel,
                                        float volume) {
    calls_.push_back({CallKind::OneShot, clip, channel, volume, ChannelVolume(channel)});
}

void RecordingAudioBackend::SetChannelVolume(AudioChannel channel, float volume) {
    volumes_[AudioChannelIndex(channel)] = volume;
    calls_.push_back({CallKind::ChannelVolume, nullptr, channel, volume, volume});
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::OneShots(
    std::string_view clipName) const {
    std::vector<Call> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [&](const Call& c) {
        // A null clip is recorded like any other, so the pointer is tested before its name is
        // read.
        return c.kind == CallKind::OneShot && c.clip && c.clip->Name() == clipName;
    });
    return out;
}

std::size_t RecordingAudioBackend::MusicStartCount() const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) {
        return c.kind == CallKind::MusicStarted;
    }));
}

}  // namespace platform
