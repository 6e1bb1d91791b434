/*
 * Owns the sound manager and the clip library. The library is made by PrepareLibrary, on a worker
 * or as a bare object when nothing will be heard, or else on the spot by Library(). SetNeverHeard
 * therefore has to come before PrepareLibrary to have an effect. UseBackend replaces the whole
 * manager, so a reference from an earlier Sounds() call must not be kept across it.
 */
#include "services/AudioOutput.h"

#include <array>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/WorkerThread.h"

AudioOutput::AudioOutput(platform::Engine& /*engine*/) {
    auto recording = std::make_unique<platform::RecordingAudioBackend>();
    // Taken before the move below empties `recording`; this pointer only observes.
    recording_ = recording.get();
    sounds_ = std::make_unique<platform::SoundManager>(std::move(recording));
}

void AudioOutput::PrepareLibrary() {
    // A repeated call does nothing, whether the clips are finished or still in the making.
    if (library_ || preparing_.valid()) {
        return;
    }
    if (neverHeard_) {
        // Nothing will play aloud: the clips wait until something asks for their samples.
        library_ = std::make_unique<platform::SoundLibrary>();
        return;
    }
    // The synthesis touches nothing but its own clips, so it may run beside the frame loop.
    preparing_ = platform::StartInBackground([] {
        auto library = std::make_unique<platform::SoundLibrary>();
        library->MakeAll();
        return library;
    });
}

const platform::SoundLibrary& AudioOutput::Library() {
    if (!library_ && preparing_.valid()) {
        // get() blocks until the worker is done and leaves the future invalid, so the result is
        // taken once.
        library_ = preparing_.get();
    }
    if (!library_) {
        library_ = std::make_unique<platform::SoundLibrary>();
    }
    return *library_;
}

void AudioOutput::UseBackend(std::unique_ptr<platform::AudioBackend> backend) {
    std::array<float, platform::kAudioChannelCount> volumes{};
    for (platform::AudioChannel c : {platform::AudioChannel::Music, platform::AudioChannel::Sound,
                                     platform::AudioChannel::Interface}) {
        volumes[platform::AudioChannelIndex(c)] = sounds_->Volume(c);
    }
    platform::SoundClipPtr music = sounds_->CurrentMusic();
    bool ignore = sounds_->IgnoresRepeatedMusic();
    // Has to precede the move. Another kind of backend gives nullptr, so Recording() never points
    // at the old backend.
    recording_ = dynamic_cast<platform::RecordingAudioBackend*>(backend.get());
    sounds_ = std::make_unique<platform::SoundManager>(std::move(backend));
    sounds_->SetIgnoreRepeatedMusic(ignore);
    for (platform::AudioChannel c : {platform::AudioChannel::Music, platform::AudioChannel::Sound,
                                     platform::AudioChannel::Interface}) {
        sounds_->SetVolume(c, volumes[platform::AudioChannelIndex(c)]);
    }
    // Started last, once the volumes are restored, so that muted music stays silent.
    if (music) {
        sounds_->PlayMusic(music);
    }
}
