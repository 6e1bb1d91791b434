#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace platform {

// The files the program writes in its data folder (log, lock, caches) are its own: a symbolic
// link planted at one of their names would make it write wherever the link points.
class OwnFile {
public:
    // Removes `path` when it is a symbolic link (never what it points to) and logs it, so
    // the next open makes a file of the program's own there. True when a link was removed.
    static bool ReplaceLink(const std::filesystem::path& path);
    // Writes the bytes of `pieces`, one after another, to a file beside `file` and renames it
    // into place, so a run stopped halfway never leaves a torn file. False, with `file` as it
    // was and nothing left beside it, when the disk refuses.
    static bool WriteWhole(const std::filesystem::path& file,
                           std::initializer_list<std::string_view> pieces);
};

}  // namespace platform
