#pragma once

#include <filesystem>
#include <string>

#include "framework/LocalData.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"

// A fresh data folder for one benchmark run, in the system's temporary folder (set TMPDIR
// to measure another disk): the game's store, record cache and assets point at it while it
// lives, and it is closed and removed on every way out.
class StoreFolder {
public:
    explicit StoreFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
        platform::Device::SetDataFolder(path_);
        platform::KeyValueStore::CloseShared();
        Corvane::LocalData::Reset();
        UserData::ResetCache();
    }
    ~StoreFolder() {
        platform::KeyValueStore::CloseShared();
        std::filesystem::remove_all(path_);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
