/*
 * Appends lines to a file and moves it aside when the next line would pass the limit. AppendLine
 * opens on demand, rotates if needed, then writes; size_ tracks the file's length between those
 * steps.
 */
#include "platform/log/RotatingFile.h"

#include <stdexcept>
#include <system_error>

namespace platform {

RotatingFile::RotatingFile(std::filesystem::path path, uintmax_t limit)
    : path_(std::move(path)), limit_(limit) {}

std::filesystem::path RotatingFile::PreviousPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    // Appends to the file name itself, so log.txt becomes log.txt.1.
    previous += ".1";
    return previous;
}

void RotatingFile::Open() {
    std::error_code ec;
    if (path_.has_parent_path()) {
        // The error is ignored because a folder that is still missing makes fopen fail just below.
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    file_.reset(std::fopen(path_.c_str(), "ab"));
    if (!file_) {
        throw std::runtime_error("cannot open " + path_.string() + " for writing");
    }
    // A file left by an earlier run counts towards the limit.
    uintmax_t existing = std::filesystem::file_size(path_, ec);
    size_ = ec ? 0 : existing;
}

void RotatingFile::Rotate() {
    // Closed first, since some systems refuse to rename an open file.
    file_.reset();
    std::error_code ec;
    std::filesystem::rename(path_, PreviousPath(path_), ec);
    if (ec) {
        // Could not keep it: start over in place rather than grow without end.
        std::filesystem::remove(path_, ec);
    }
    Open();
}

void RotatingFile::AppendLine(std::string_view line) {
    if (!file_) {
        Open();
    }
    const uintmax_t bytes = line.size() + 1;
    // With a limit of 100 and 95 bytes present, a 9-character line needs 10 and rotates; a
    // 4-character line fills it exactly and stays.
    if (size_ > 0 && size_ + bytes > limit_) {
        Rotate();
    }
    if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
        std::fputc('\n', file_.get()) == EOF || std::fflush(file_.get()) != 0) {
        throw std::runtime_error("cannot write to " + path_.string());
    }
    size_ += bytes;
}

}  // namespace platform
