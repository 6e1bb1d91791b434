#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Runs another program to its end: no shell, the arguments go over as they are, so nothing
// in them is ever interpreted. Desktop only; a phone build bakes such work in beforehand.
class ChildProcess {
public:
    struct Result {
        bool started = false;  // false when the program could not be run at all
        int exitCode = -1;     // its exit status, or 128 + the signal that ended it
        std::string errors;    // what it wrote to its standard error
    };

    static Result Run(const std::filesystem::path& program, const std::vector<std::string>& args);
};

}  // namespace platform
