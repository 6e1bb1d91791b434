#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Runs another program to its end: no shell, the arguments go over as they are, so nothing
// in them is ever interpreted. Desktop only; a phone build bakes such work in beforehand.
class ChildProcess {
public:
    struct Limits {
        // Past this the program (and whatever it started) is killed.
        std::chrono::milliseconds deadline{std::chrono::seconds(60)};
        // What is kept of its standard error; the rest is read and dropped.
        size_t maxErrors = 64 * 1024;
        // Asked between reads; true kills the program (a stop signal arrived).
        std::function<bool()> stop;
    };

    struct Result {
        bool started = false;      // false when the program could not be run at all
        int exitCode = -1;         // its exit status, or 128 + the signal that ended it
        bool timedOut = false;     // killed at the deadline
        bool stopped = false;      // killed because `stop` asked
        size_t droppedErrors = 0;  // bytes of standard error past maxErrors
        std::string errors;        // what it wrote to its standard error (up to maxErrors)
    };

    // The program runs in a process group of its own, so a kill reaches whatever it started
    // too; once it has exited, anything it left holding its standard error is killed as well
    // rather than waited for.
    static Result Run(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const Limits& limits);
    static Result Run(const std::filesystem::path& program, const std::vector<std::string>& args) {
        return Run(program, args, Limits{});
    }
};

}  // namespace platform
