#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The device's local calendar over UTC ticks (UtcClock), by the process's time zone (TZ).
class LocalTime {
public:
    // The same local clock time `days` calendar days later: 20:00 stays 20:00 across a change
    // to or from summer time, so the result is not always days * 24 h away.
    static int64_t AddDays(int64_t utcTicks, int days);
    // "2024-03-21 20:00:00" in local time.
    static std::string Format(int64_t utcTicks);
};

}  // namespace platform
