#pragma once

#include <future>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundManager.h"
#include "platform/core/EngineSystem.h"

namespace platform {
class Engine;
class RecordingAudioBackend;
}  // namespace platform

// The engine's one sound manager and clip library. It outlives scene loads, so the music
// started by one game scene keeps playing into the next. Silent (a recording backend) until
// the program hands it a real backend.
class AudioOutput : public platform::EngineSystem {
public:
    explicit AudioOutput(platform::Engine& engine);

    platform::SoundManager& Sounds() { return *sounds_; }
    // Built on first use: synthesising every clip takes a moment.
    const platform::SoundLibrary& Library();
    // Starts synthesising the library on a worker thread (a loading screen calls it); the
    // first Library() then waits for it instead of building it.
    void PrepareLibrary();
    // A headless run: nothing is heard, so PrepareLibrary synthesises no clip ahead (a clip
    // is made only if something asks for its samples). The sounds played are the same.
    void SetNeverHeard(bool neverHeard) { neverHeard_ = neverHeard; }
    // Replaces the backend; the channel volumes carry over.
    void UseBackend(std::unique_ptr<platform::AudioBackend> backend);
    // The recording backend while no other is in use, else nullptr (tests).
    platform::RecordingAudioBackend* Recording() const { return recording_; }

private:
    std::unique_ptr<platform::SoundManager> sounds_;
    std::unique_ptr<platform::SoundLibrary> library_;
    std::future<std::unique_ptr<platform::SoundLibrary>> preparing_;
    platform::RecordingAudioBackend* recording_ = nullptr;
    bool neverHeard_ = false;
};
