#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

// A backend for tests: plays nothing and remembers every call, so a test can ask
// "did the win sound play, and could it be heard?".
class RecordingAudioBackend final : public AudioBackend {
public:
    enum class CallKind { MusicStarted, MusicStopped, OneShot, ChannelVolume };

    struct Call {
        CallKind kind;
        SoundClipPtr clip;  // null for stops and volume changes
        AudioChannel channel;
        // A one-shot's own volume, or a channel's new volume.
        float volume;
        // The channel's volume when the call came in.
        float channelVolume;

        std::string ClipName() const { return clip ? clip->Name() : std::string(); }
        // What a listener would hear at the start of a one-shot.
        float HeardVolume() const { return volume * channelVolume; }
    };

    void StartMusic(const SoundClipPtr& clip) override;
    void StopMusic() override;
    void PlayOneShot(const SoundClipPtr& clip, AudioChannel channel, float volume) override;
    void SetChannelVolume(AudioChannel channel, float volume) override;

    const std::vector<Call>& Calls() const { return calls_; }
    // Every one-shot of the clip with that name, in order.
    std::vector<Call> OneShots(std::string_view clipName) const;
    std::size_t MusicStartCount() const;
    // The music playing now, or null.
    const SoundClipPtr& Music() const { return music_; }
    float ChannelVolume(AudioChannel channel) const { return volumes_[AudioChannelIndex(channel)]; }
    // Forgets the calls so far; the music and volumes stay.
    void ClearCalls() { calls_.clear(); }

private:
    std::vector<Call> calls_;
    SoundClipPtr music_;
    std::array<float, kAudioChannelCount> volumes_{1.0f, 1.0f, 1.0f};
};

}  // namespace platform
