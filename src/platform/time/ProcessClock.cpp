/*
 * Estimates the steady-clock instant at which the process began by taking its age from the current
 * time. On Linux the age comes from the start stamp in /proc/self/stat, set against the boot clock
 * and refined by CPU time. When a reading fails, or on another system, the current time stands in.
 * The first call to Started fixes the answer for later ones.
 */
#include "platform/time/ProcessClock.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#if defined(__linux__)
#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX clock_gettime, CLOCK_BOOTTIME
#include <unistd.h>
#endif

namespace platform {

namespace {

#if defined(__linux__)
std::optional<int64_t> ClockNs(clockid_t clock) {
    timespec t{};
    if (clock_gettime(clock, &t) != 0) {
        return std::nullopt;
    }
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Nanoseconds since the process started, or none where /proc does not say.
std::optional<int64_t> AgeFromSystem() {
    std::ifstream in("/proc/self/stat");
    const std::string line((std::istreambuf_iterator<char>(in)), {});
    const std::optional<int64_t> ticks = ProcessClock::StartTicks(line);
    const long hz = sysconf(_SC_CLK_TCK);
    // The start stamp counts from boot, suspended time included.
    const std::optional<int64_t> boot = ClockNs(CLOCK_BOOTTIME);
    const std::optional<int64_t> cpu = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
    // An unreadable file leaves `line` empty, which StartTicks turns into none; testing hz also
    // guards the division below.
    if (!ticks || hz <= 0 || !boot || !cpu) {
        return std::nullopt;
    }
    const int64_t tickNs = 1'000'000'000 / hz;
    // With hz 100, a stamp of 5000 ticks and a boot clock at 50.034 s give 34 ms.
    return ProcessClock::AgeNs(*boot - *ticks * tickNs, *cpu, tickNs);
}
#else
std::optional<int64_t> AgeFromSystem() {
    return std::nullopt;
}
#endif

}  // namespace

ProcessClock::TimePoint ProcessClock::Started() {
    static const TimePoint started = [] {
        const TimePoint now = std::chrono::steady_clock::now();
        const std::optional<int64_t> age = AgeFromSystem();
        return age ? now - std::chrono::nanoseconds(*age) : now;
    }();
    return started;
}

// For 34 ms and a 10 ms tick the range is 24 to 34 ms: a CPU time of 20 gives 24, 30 stays, and
// 50, possible with several threads, gives 34.
int64_t ProcessClock::AgeNs(int64_t statAgeNs, int64_t cpuNs, int64_t tickNs) {
    const int64_t latest = std::max<int64_t>(0, statAgeNs);
    const int64_t earliest = std::max<int64_t>(0, latest - tickNs);
    return std::clamp(cpuNs, earliest, latest);
}

std::optional<int64_t> ProcessClock::StartTicks(std::string_view statLine) {
    // "PID (COMM) STATE PPID ...": the name may hold spaces and parentheses, so the fields
    // count from its last ')'. The start time is field 22; STATE is field 3.
    const size_t close = statLine.rfind(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = statLine.substr(close + 1);
    constexpr int kStartField = 22;
    for (int field = 3;; ++field) {
        const size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(begin);
        // At the line's last field find may give npos, which min cuts to the end.
        const size_t end = std::min(rest.find(' '), rest.size());
        if (field == kStartField) {
            int64_t ticks = 0;
            const std::string_view text = rest.substr(0, end);
            const auto [ptr, error] =
                std::from_chars(text.data(), text.data() + text.size(), ticks);
            // The whole field must be one number: "12x" or a value too big for int64_t gives none.
            if (error != std::errc() || ptr != text.data() + text.size() || ticks < 0) {
                return std::nullopt;
            }
            return ticks;
        }
        rest.remove_prefix(end);
    }
}

}  // namespace platform
