#pragma once

#include <string_view>

// The player's switches, plain integer entries of the store (1 on, 0 off; anything above 0
// reads as on). A missing entry reads as on.
class SettingData {
public:
    static constexpr std::string_view MUSIC_KEY = "MusicEnable";
    static constexpr std::string_view SOUND_KEY = "SoundEnable";
    static constexpr std::string_view VIBRATION_KEY = "VibrationEnable";

    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    static bool MusicEnable() { return GetBool(MUSIC_KEY, true); }
    static void MusicEnable(bool value) { SetBool(MUSIC_KEY, value); }
    static bool SoundEnable() { return GetBool(SOUND_KEY, true); }
    static void SoundEnable(bool value) { SetBool(SOUND_KEY, value); }
    static bool VibrationEnable() { return GetBool(VIBRATION_KEY, true); }
    static void VibrationEnable(bool value) { SetBool(VIBRATION_KEY, value); }
};
