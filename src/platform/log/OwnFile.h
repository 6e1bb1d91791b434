#pragma once

#include <filesystem>

namespace platform {

// The files the program writes in its data folder (log, lock, caches) are its own: a symbolic
// link planted at one of their names would make it write wherever the link points.
class OwnFile {
public:
    // Removes `path` when it is a symbolic link (never what it points to) and logs it, so
    // the next open makes a file of the program's own there. True when a link was removed.
    static bool ReplaceLink(const std::filesystem::path& path);
};

}  // namespace platform
