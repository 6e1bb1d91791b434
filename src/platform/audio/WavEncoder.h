#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

// Canonical 16-bit PCM RIFF/WAVE. The mixer loads clips from these bytes, and the
// exported files let people listen to the synthesised sounds.
class WavEncoder {
public:
    static std::vector<uint8_t> Encode(const SoundClip& clip);
    // Logs an error and returns false when the file cannot be written.
    static bool WriteFile(const SoundClip& clip, const std::filesystem::path& path);
};

}  // namespace platform
