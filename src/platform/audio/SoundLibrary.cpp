/*
 * Renders the whole set of sounds once, at construction, and serves them by name. Everything goes
 * through Add into clips_, so lookups and export read the same list in build order. Clips are
 * handed out as shared pointers, so a caller may keep one after the library is gone.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/WavEncoder.h"
#include "platform/log/Log.h"

namespace platform {

SoundLibrary::SoundLibrary() {
    Add(SoundEffects::Click(kSampleRate));
    for (int v = 0; v < SoundEffects::kHitVariants; ++v) {
        Add(SoundEffects::Hit(kSampleRate, v));
    }
    for (int v = 0; v < SoundEffects::kDeathVariants; ++v) {
        Add(SoundEffects::Death(kSampleRate, v));
    }
    Add(SoundEffects::Win(kSampleRate));
    Add(SoundEffects::Lose(kSampleRate));
    Add(SoundEffects::Coin(kSampleRate));
    Add(SoundEffects::LevelUp(kSampleRate));
    Add(SoundEffects::Attack(kSampleRate));
    Add(SoundEffects::Skill(kSampleRate));
    Add(SoundEffects::Impact(kSampleRate));
    Add(BackgroundTune::Render(kSampleRate));
}

void SoundLibrary::Add(SoundClip clip) {
    clips_.push_back(std::make_shared<const SoundClip>(std::move(clip)));
}

SoundClipPtr SoundLibrary::Get(std::string_view name) const {
    // A linear search over 14 clips. The first match wins, so a second clip of the same name would
    // never be found.
    const auto it = std::find_if(clips_.begin(), clips_.end(),
                                 [&](const SoundClipPtr& c) { return c->Name() == name; });
    if (it == clips_.end()) {
        Log::Warning("Unknown sound clip '" + std::string(name) + "'");
        return nullptr;
    }
    return *it;
}

bool SoundLibrary::ExportWav(const std::filesystem::path& dir) const {
    std::error_code error;
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(dir, error);
    if (error) {
        Log::Error("Could not create sound folder " + dir.string() + ": " + error.message());
        return false;
    }
    for (const SoundClipPtr& clip : clips_) {
        if (!WavEncoder::WriteFile(*clip, dir / (clip->Name() + ".wav"))) {
            // Stops at the first failure; files written before it stay on disk.
            return false;
        }
    }
    Log::Info("Wrote " + std::to_string(clips_.size()) + " sound clips to " + dir.string());
    return true;
}

}  // namespace platform
