// The store file itself: whatever bytes lie in store.sqlite (a mutated database), opening the
// store either works (possibly after moving a damaged file aside) or throws StoreError, and
// the record and switches read from it never crash.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzFolder.h"
#include "framework/LocalData.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"
#include "player/SettingData.h"
#include "player/UserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("store-file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    const std::filesystem::path folder = platform::Device::DataFolder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    {
        std::ofstream out(folder / platform::KeyValueStore::FILE_NAME, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        auto& store = platform::KeyValueStore::Shared();
        store.KeysWithPrefix("");
        SettingData::MusicEnable();
        if (!UserData::Load()) {
            __builtin_trap();
        }
        store.SetInt("written", 1);
        if (store.GetInt("written") != 1) {
            __builtin_trap();
        }
    } catch (const platform::StoreError&) {
        // A file that is neither healthy nor damaged-and-moved (an I/O failure) is reported.
    }
    return 0;
}
