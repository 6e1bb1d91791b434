#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

// `merge-arena events`: the analytics events of the data folder's files (the rotated file
// first), as a table; only the last `tail` when given. Returns the exit code.
class EventsTool {
public:
    static int Run(const std::filesystem::path& dataFolder, std::optional<int> tail,
                   std::ostream& out);
};
