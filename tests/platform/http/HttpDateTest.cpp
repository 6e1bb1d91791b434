#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/http/HttpDate.h"
#include "platform/time/UtcClock.h"

using platform::HttpDate;
using platform::UtcClock;

TEST(HttpDateTest, ReadsValidDatesAsUtcTicks) {
    struct Case {
        const char* text;
        int64_t unixSeconds;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpDate::ParseTicks(c.text), UtcClock::FromUnixSeconds(c.unixSeconds)) << c.text;
    }
    EXPECT_EQ(HttpDate::ParseTicks("Mon, 01 Jan 0001 00:00:00 GMT"), 0);
}

TEST(HttpDateTest, RefusesEverythingOutsideThePattern) {
    const char* cases[] = {
        "",
        "Sun, 06 Nov 1994 08:49:37",          // no zone
        "Sun, 06 Nov 1994 08:49:37 UTC",      // another zone
        "Sun, 06 Nov 1994 08:49:37 GMT ",     // trailing text
        " Sun, 06 Nov 1994 08:49:37 GMT",     // leading text
        "Sun, 6 Nov 1994 08:49:37 GMT",       // one-digit day
        "Sun, 06 Nov 94 08:49:37 GMT",        // two-digit year
        "Sun, 06 nov 1994 08:49:37 GMT",      // month case
        "SUN, 06 Nov 1994 08:49:37 GMT",      // day case
        "Sunday, 06-Nov-94 08:49:37 GMT",     // the old long form
        "Sun Nov  6 08:49:37 1994",           // the C library form
        "Sun, 06 Foo 1994 08:49:37 GMT",      // no such month
        "Mon, 06 Nov 1994 08:49:37 GMT",      // the day name disagrees with the date
        "Sat, 30 Feb 2024 08:49:37 GMT",      // no such day
        "Thu, 29 Feb 2023 08:49:37 GMT",      // not a leap year
        "Sun, 06 Nov 1994 24:00:00 GMT",      // hour
        "Sun, 06 Nov 1994 08:60:37 GMT",      // minute
        "Sun, 06 Nov 1994 08:49:60 GMT",      // second
        "Sun, 06 Nov 0000 08:49:37 GMT",      // before the first tick
        "Sun,06 Nov 1994 08:49:37 GMT",       // missing space
        "Sun, 06 Nov 1994 08:49:3x GMT",      // not a digit
        "Sun, 06 Nov 1994 08:49:37 GMT\r\n",  // line end left on
    };
    for (const char* c : cases) {
        EXPECT_THROW(HttpDate::ParseTicks(c), std::invalid_argument) << '"' << c << '"';
    }
}
