#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

// Points the program's folders at a scratch data folder (in memory where /dev/shm exists, so
// the store's syncs stay cheap) and the source tree's assets; quiets the log.
inline void SetUpFuzzFolders(const char* name) {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    auto folder = base / (std::string("ma-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::Device::SetDataFolder(folder);
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    platform::Log::SetStderrEnabled(false);
    // Leave nothing behind when the run ends.
    static const std::filesystem::path keep = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(keep, ignored);
    });
}
