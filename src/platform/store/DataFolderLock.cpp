/*
 * Claims a data folder for one process by holding an exclusive flock on a lock file for the
 * object's lifetime. The constructor retries a non-blocking lock until the deadline, then throws.
 * Closing the descriptor releases the lock; the constructor closes it by hand before throwing,
 * because no destructor runs for a half-built object.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "platform/log/OwnFile.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder,
                               std::chrono::milliseconds timeout) {
    std::filesystem::path file = folder / FILE_NAME;
    // Never through a planted link: a lock file of our own.
    OwnFile::ReplaceLink(file);
    // A flock belongs to the open file, so a descriptor inherited through exec would keep the
    // folder locked; O_CLOEXEC prevents that.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        int error = errno;
        throw StoreError("the save folder " + folder.string() +
                             " is read-only or cannot be written (" + file.string() + ": " +
                             std::strerror(error) + ")",
                         StoreError::Cause::Unwritable);
    }
    // Waits like SQLite's busy timeout: a copy that is just closing gets the time to go.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // Saved first, since close may overwrite errno.
            int error = errno;
            ::close(fd_);
            throw StoreError("cannot lock " + file.string() + ": " + std::strerror(error));
        }
        // Checked after an attempt, so a zero timeout still tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            throw StoreError(KeyValueStore::IN_USE_MESSAGE, StoreError::Cause::Busy);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
