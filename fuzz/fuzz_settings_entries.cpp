// The player's switches: whatever kind and value the store holds under a switch's key, it
// reads as on or off, and writing it back gives what was written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFolder.h"
#include "platform/store/KeyValueStore.h"
#include "player/SettingData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    auto& store = platform::KeyValueStore::Shared();
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    int64_t number = 0;
    std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
    switch (data[0] % 4) {
        case 0:
            store.SetInt(SettingData::MUSIC_KEY, number);
            break;
        case 1: {
            float f = 0;
            std::memcpy(&f, &number, sizeof f);
            store.SetFloat(SettingData::MUSIC_KEY, f);
            break;
        }
        case 2:
            store.SetString(SettingData::MUSIC_KEY, rest);
            break;
        default:
            store.DeleteKey(SettingData::MUSIC_KEY);
            break;
    }
    bool on = SettingData::MusicEnable();
    SettingData::MusicEnable(!on);
    if (SettingData::MusicEnable() == on) {
        __builtin_trap();
    }
    return 0;
}
