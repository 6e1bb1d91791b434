#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The three volume channels. Music is one looping track; Sound and Interface carry
// one-shot sounds.
enum class AudioChannel { Music = 0, Sound = 1, Interface = 2 };

inline constexpr std::size_t kAudioChannelCount = 3;

inline constexpr std::size_t AudioChannelIndex(AudioChannel channel) {
    return static_cast<std::size_t>(channel);
}

inline constexpr std::string_view AudioChannelName(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Music:
            return "music";
        case AudioChannel::Sound:
            return "sound";
        case AudioChannel::Interface:
            return "interface";
    }
    return "?";
}

}  // namespace platform
