#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

// Every clip the game uses, synthesised in code when the library is built, looked up by a
// stable name: "click", "hit_0".."hit_2", "death_0", "death_1", "win", "lose", "coin",
// "level_up", "attack", "skill", "impact" (mono one-shots) and "music_main" (the stereo
// loop, streamed: it keeps its distinct tones and mixes them as it plays, a few MB less than
// the rendered loop). The clips are synthesised on first use, which takes tens of
// milliseconds in all: MakeAll() does it ahead of play (a window run, on a worker), and a run
// that plays nothing aloud never does.
class SoundLibrary {
public:
    static constexpr int kSampleRate = 44100;

    SoundLibrary();

    // The clip with that name, or null (logged as a warning) for an unknown name.
    SoundClipPtr Get(std::string_view name) const;
    // Synthesises every clip not made yet.
    void MakeAll() const;
    const std::vector<SoundClipPtr>& Clips() const { return clips_; }

    // Writes <dir>/<name>.wav for every clip (the music rendered whole for it), creating the folder
    // if needed; logs an error and returns false on the first failure.
    bool ExportWav(const std::filesystem::path& dir) const;

private:
    // A clip of that name, made by `make` (which must name it so) on first use.
    void Add(std::string name, int channels, std::function<SoundClip()> make);
    void AddStreamed(std::string name, int channels, SoundClip::StreamMaker make);

    std::vector<SoundClipPtr> clips_;
};

}  // namespace platform
