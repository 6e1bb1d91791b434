/*
 * Registers a fixed set of named clips, each with a maker that waits until its samples or stream
 * are first asked for. The constructor fills clips_ through Add and AddStreamed, and the other
 * methods only read that list: Get searches it, while MakeAll and ExportWav walk it in the order
 * of registration. Callers share the clips by pointer, so one made for any holder is made for all.
 */
#include "platform/audio/SoundLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/WavEncoder.h"
#include "platform/log/Log.h"

namespace platform {

SoundLibrary::SoundLibrary() {
    constexpr int rate = kSampleRate;
    Add("click", 1, [] { return SoundEffects::Click(rate); });
    // `v` is captured by value because the makers run long after the loop has ended; `rate` is a
    // compile-time constant and needs no capture.
    for (int v = 0; v < SoundEffects::kHitVariants; ++v) {
        Add("hit_" + std::to_string(v), 1, [v] { return SoundEffects::Hit(rate, v); });
    }
    for (int v = 0; v < SoundEffects::kDeathVariants; ++v) {
        Add("death_" + std::to_string(v), 1, [v] { return SoundEffects::Death(rate, v); });
    }
    Add("win", 1, [] { return SoundEffects::Win(rate); });
    Add("lose", 1, [] { return SoundEffects::Lose(rate); });
    Add("coin", 1, [] { return SoundEffects::Coin(rate); });
    Add("level_up", 1, [] { return SoundEffects::LevelUp(rate); });
    Add("attack", 1, [] { return SoundEffects::Attack(rate); });
    Add("skill", 1, [] { return SoundEffects::Skill(rate); });
    Add("impact", 1, [] { return SoundEffects::Impact(rate); });
    // The 2 must match the stream's own channel count, or the first request for it throws.
    AddStreamed("music_main", 2, [] { return BackgroundTune::Stream(rate); });
}

void SoundLibrary::Add(std::string name, int channels, std::function<SoundClip()> make) {
    // `name` is copied into the maker because the original is moved into the clip below.
    auto maker = [name, channels, make = std::move(make)] {
        SoundClip clip = make();
        // Runs on first use, not while the library is built, so a recipe that names its clip
        // differently from its entry here throws from whichever call first asks for the samples.
        if (clip.Name() != name || clip.ChannelCount() != channels ||
            clip.SampleRate() != kSampleRate) {
            throw std::logic_error("sound clip '" + name + "' was synthesised as '" + clip.Name() +
                                   "'");
        }
        // Returns a copy of the PCM, as the temporary clip dies with this call.
        return clip.Samples();
    };
    clips_.push_back(std::make_shared<const SoundClip>(SoundClip::OnFirstUse{}, std::move(name),
                                                       kSampleRate, channels,
                                                       SoundClip::Maker(std::move(maker))));
}

// Needs no wrapper like the one in Add: a stream carries no name, and SoundClip checks its rate
// and channel count itself.
void SoundLibrary::AddStreamed(std::string name, int channels, SoundClip::StreamMaker make) {
    clips_.push_back(std::make_shared<const SoundClip>(SoundClip::Streamed{}, std::move(name),
                                                       kSampleRate, channels, std::move(make)));
}

// Clips already made return at once, and each is guarded by its own once flag, so this can run on
// one thread while another asks for clips. An exception from a maker ends the walk, leaving later
// clips to be made on first use.
void SoundLibrary::MakeAll() const {
    for (const SoundClipPtr& clip : clips_) {
        clip->Make();
    }
}

SoundClipPtr SoundLibrary::Get(std::string_view name) const {
    // The first match wins, so a second clip registered under the same name could never be found
    // here.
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
    std::filesystem::create_directories(dir, error);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (error) {
        Log::Error("Could not create sound folder " + dir.string() + ": " + error.message());
        return false;
    }
    for (const SoundClipPtr& clip : clips_) {
        // Files written before a failure stay on disk.
        if (!WavEncoder::WriteFile(*clip, dir / (clip->Name() + ".wav"))) {
            return false;
        }
    }
    Log::Info("Wrote " + std::to_string(clips_.size()) + " sound clips to " + dir.string());
    return true;
}

}  // namespace platform
