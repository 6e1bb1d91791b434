#pragma once

#include <chrono>
#include <filesystem>

namespace platform {

// One running copy of the program per data folder: an exclusive lock on FILE_NAME in the
// folder, held while this object lives (the system drops it when the process dies, however it
// dies). Readers of the store (tools, tests) need no lock; a second copy of the game would
// write the same save over the first one's, so it waits up to `timeout` and then throws
// StoreError (Busy) with KeyValueStore::IN_USE_MESSAGE, touching nothing.
class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "merge-arena.lock";

    DataFolderLock(const std::filesystem::path& folder, std::chrono::milliseconds timeout);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace platform
