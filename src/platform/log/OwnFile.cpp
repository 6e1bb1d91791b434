/*
 * Keeps the program's writes on its own files, by removing symbolic links and by replacing whole
 * files through a rename. ReplaceLink reports through Log, so it must not be called from a sink's
 * Write, where the log's mutex is already held.
 */
#include "platform/log/OwnFile.h"

#include <fstream>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

bool OwnFile::ReplaceLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return false;
    }
    // Read before the removal, since the target is needed for the warning. A failure here is
    // overwritten by the result of remove.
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

bool OwnFile::WriteWhole(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> pieces) {
    const std::filesystem::path partial = file.string() + ".part";
    ReplaceLink(partial);
    std::error_code error;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (std::string_view piece : pieces) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        }
        out.flush();
        // Stream errors stick, so this one check covers the open, the writes and the flush.
        if (!out) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // The inner block has closed the stream by now, and the partial file lies in the same folder,
    // so the rename stays on one file system.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace platform
