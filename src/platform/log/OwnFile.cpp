#include "platform/log/OwnFile.h"

#include <system_error>

#include "platform/log/Log.h"

namespace platform {

bool OwnFile::ReplaceLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return false;
    }
    std::filesystem::path target = std::filesystem::read_symlink(path, error);
    std::filesystem::remove(path, error);
    if (error) {
        Log::Error(path.string() +
                   " is a symbolic link that cannot be removed: " + error.message());
        return false;
    }
    Log::Warning(path.string() + " was a symbolic link (to " + target.string() +
                 "); replaced by a file of the game's own");
    return true;
}

}  // namespace platform
