#include "platform/time/LocalTime.h"

#include <cstdio>
#include <ctime>

#include "platform/time/UtcClock.h"

namespace platform {
namespace {

struct Split {
    std::time_t seconds;
    int64_t rest;  // ticks below the second, 0..TICKS_PER_SECOND-1
};

Split SplitTicks(int64_t utcTicks) {
    int64_t unixTicks = utcTicks - UtcClock::UNIX_EPOCH_TICKS;
    int64_t seconds = unixTicks / UtcClock::TICKS_PER_SECOND;
    int64_t rest = unixTicks % UtcClock::TICKS_PER_SECOND;
    if (rest < 0) {
        rest += UtcClock::TICKS_PER_SECOND;
        --seconds;
    }
    return {static_cast<std::time_t>(seconds), rest};
}

}  // namespace

int64_t LocalTime::AddDays(int64_t utcTicks, int days) {
    // localtime_r need not read TZ by itself.
    tzset();
    Split s = SplitTicks(utcTicks);
    std::tm local{};
    localtime_r(&s.seconds, &local);
    local.tm_mday += days;
    // Let the calendar say whether summer time holds on the new day.
    local.tm_isdst = -1;
    std::time_t moved = std::mktime(&local);
    return UtcClock::UNIX_EPOCH_TICKS + static_cast<int64_t>(moved) * UtcClock::TICKS_PER_SECOND +
           s.rest;
}

std::string LocalTime::Format(int64_t utcTicks) {
    // localtime_r need not read TZ by itself.
    tzset();
    Split s = SplitTicks(utcTicks);
    std::tm local{};
    localtime_r(&s.seconds, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace platform
