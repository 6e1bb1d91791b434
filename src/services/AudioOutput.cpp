#include "services/AudioOutput.h"

#include <array>

#include "platform/audio/RecordingAudioBackend.h"

AudioOutput::AudioOutput(platform::Engine& /*engine*/) {
    auto recording = std::make_unique<platform::RecordingAudioBackend>();
    recording_ = recording.get();
    sounds_ = std::make_unique<platform::SoundManager>(std::move(recording));
}

const platform::SoundLibrary& AudioOutput::Library() {
    if (!library_) {
        library_ = pending_.valid() ? pending_.get() : std::make_unique<platform::SoundLibrary>();
    }
    return *library_;
}

void AudioOutput::PrepareLibrary() {
    if (library_ || pending_.valid()) {
        return;
    }
    // The clips are pure functions of their parameters: nothing is shared with the main
    // thread until Library() takes the result.
    pending_ =
        std::async(std::launch::async, [] { return std::make_unique<platform::SoundLibrary>(); });
}

void AudioOutput::UseBackend(std::unique_ptr<platform::AudioBackend> backend) {
    std::array<float, platform::kAudioChannelCount> volumes{};
    for (platform::AudioChannel c : {platform::AudioChannel::Music, platform::AudioChannel::Sound,
                                     platform::AudioChannel::Interface}) {
        volumes[platform::AudioChannelIndex(c)] = sounds_->Volume(c);
    }
    platform::SoundClipPtr music = sounds_->CurrentMusic();
    bool ignore = sounds_->IgnoresRepeatedMusic();
    recording_ = dynamic_cast<platform::RecordingAudioBackend*>(backend.get());
    sounds_ = std::make_unique<platform::SoundManager>(std::move(backend));
    sounds_->SetIgnoreRepeatedMusic(ignore);
    for (platform::AudioChannel c : {platform::AudioChannel::Music, platform::AudioChannel::Sound,
                                     platform::AudioChannel::Interface}) {
        sounds_->SetVolume(c, volumes[platform::AudioChannelIndex(c)]);
    }
    if (music) {
        sounds_->PlayMusic(music);
    }
}
