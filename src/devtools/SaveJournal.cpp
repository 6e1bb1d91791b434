/*
 * Records each save of one class as a line in an append-only file, fed by the observer that the
 * constructor registers with LocalData. The same digest function serves the writer and any later
 * comparison, so its format must stay the same for both.
 */
#include "devtools/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/LocalData.h"
#include "framework/Security.h"
#include "platform/json/JsonText.h"

SaveJournal::SaveJournal(const std::filesystem::path& file, std::string_view className)
    : className_(className) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw std::runtime_error("cannot open the save journal " + file.string() + ": " +
                                 std::strerror(errno));
    }
    // Registered only once the file is open, as the callback writes through this object's
    // descriptor.
    Corvane::LocalData::SetSaveObserver(
        [this](std::string_view name, std::string_view text, bool durable) {
            if (name == className_) {
                Write(text, durable);
            }
        });
}

SaveJournal::~SaveJournal() {
    // The observer holds a pointer to this object, so it is removed before the descriptor closes.
    Corvane::LocalData::SetSaveObserver({});
    ::close(fd_);
}

std::string SaveJournal::Digest(std::string_view text) {
    std::string digest = Corvane::Security::GetMD5(text);
    const std::optional<platform::JsonText::Json> j = platform::JsonText::TryParse(text);
    auto number = [&j](const char* name) {
        // A missing field or unparsable text gives "-", so the digest keeps three parts: level 4
        // without a coin field ends in "4 -".
        return j && j->is_object() && j->contains(name) ? (*j)[name].dump() : std::string("-");
    };
    return digest + " " + number("level") + " " + number("coin");
}

void SaveJournal::Write(std::string_view text, bool durable) {
    std::string line = std::string(durable ? "saved " : "saving ") + Digest(text) + "\n";
    // The journal is a test's witness, not part of the save: a failed write must not stop
    // the play, and the checker then sees a missing line, never a wrong one.
    [[maybe_unused]] ssize_t written = ::write(fd_, line.data(), line.size());
}
