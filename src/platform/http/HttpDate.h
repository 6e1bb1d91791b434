#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The fixed date form of HTTP headers, "Sun, 06 Nov 1994 08:49:37 GMT" (pattern
// ddd, dd MMM yyyy HH:mm:ss 'GMT'), read strictly: English day and month abbreviations in
// their usual case, two-digit fields, a four-digit year, single spaces, the GMT suffix, a
// real calendar date and a day name that agrees with it.
class HttpDate {
public:
    // UTC ticks (see UtcClock) of the text; throws std::invalid_argument on anything else.
    static int64_t ParseTicks(std::string_view text);
};

}  // namespace platform
