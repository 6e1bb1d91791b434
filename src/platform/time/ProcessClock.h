#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// When this process started, on the steady clock, so start-up figures count from exec as an
// outside stopwatch does rather than from main (the loader's work before main is ours too).
class ProcessClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The process's start, worked out once (the first call); where the system does not tell,
    // the moment of that first call.
    static TimePoint Started();

    // How long ago the process started, from what the system reports. The kernel stamps the
    // start in clock ticks (`tickNs` long, usually 10 ms), so `statAgeNs` (now minus that
    // stamp) is at most one tick more than the true age; the process's CPU time, `cpuNs`,
    // is at most the true age (one thread until main). The estimate is the CPU time held
    // inside that tick: exact while the start ran without waiting, and never off by more
    // than a tick.
    static int64_t AgeNs(int64_t statAgeNs, int64_t cpuNs, int64_t tickNs);

    // The start time field of a /proc/PID/stat line, in clock ticks since boot; none when
    // the line is not one.
    static std::optional<int64_t> StartTicks(std::string_view statLine);
};

}  // namespace platform
