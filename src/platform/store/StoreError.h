#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The key-value store could not read or write. The cause decides what the store may do about
// it: only a damaged file may be moved aside; a busy or unwritable one is left as it is.
class StoreError : public std::runtime_error {
public:
    enum class Cause {
        // Anything else (I/O error, disk full).
        Failed,
        // SQLite reports the file as damaged or not a database, or the integrity check fails.
        Damaged,
        // Another connection holds the file's lock past the busy timeout.
        Busy,
        // The file or its folder is read-only or cannot be written.
        Unwritable,
    };

    explicit StoreError(const std::string& message, Cause cause = Cause::Failed)
        : std::runtime_error(message), cause_(cause) {}

    Cause GetCause() const { return cause_; }

private:
    Cause cause_;
};

}  // namespace platform
