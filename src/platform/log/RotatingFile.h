#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// A text file of lines that never grows much past a size limit: the line that would pass the
// limit first moves the file to "<name>.1" (replacing the one before), so at most two files
// of about `limit` bytes each stay on disk. Every line is flushed as it is written, so a
// crash loses nothing that was logged before it.
class RotatingFile {
public:
    RotatingFile(std::filesystem::path path, uintmax_t limit);

    // Appends `line` and a newline; opens (creating the folder) on first use. A single line
    // longer than the limit still goes into a file of its own. Throws std::runtime_error
    // when the file cannot be opened or written.
    void AppendLine(std::string_view line);

    // Opens (creating the folder) now; throws std::runtime_error when it cannot.
    void Open();

    const std::filesystem::path& Path() const { return path_; }
    // Where the previous file goes.
    static std::filesystem::path PreviousPath(const std::filesystem::path& path);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void Rotate();

    std::filesystem::path path_;
    uintmax_t limit_;
    uintmax_t size_ = 0;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace platform
