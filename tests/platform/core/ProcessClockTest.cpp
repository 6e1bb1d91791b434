/*
 * Checks how a process's age and start time are worked out. The age rule and the parsing of the
 * process's stat line are fed literal values, so they don't depend on the machine; the last test
 * asks for the real start of the running test program.
 */
#include "platform/time/ProcessClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using platform::ProcessClock;

constexpr int64_t kMs = 1'000'000;

TEST(ProcessClockTest, AgeIsTheCpuTimeHeldInsideTheStartTick) {
    struct Case {
        const char* what;
        int64_t statAge;
        int64_t cpu;
        int64_t expected;
    };
    // With a 10 ms tick, a stamp 57 ms old allows ages from 47 to 57 ms. CPU time is held to that
    // range, so 20 gives 47 and 90 gives 57, and a result below zero becomes 0.
    const Case cases[] = {
        {"ran without waiting: the CPU time", 57 * kMs, 52 * kMs, 52 * kMs},
        {"CPU time at the tick's late edge", 57 * kMs, 57 * kMs, 57 * kMs},
        {"waited on the disk: no earlier than a tick before the stamp", 57 * kMs, 20 * kMs,
         47 * kMs},
        {"CPU time past the stamp (other threads): the stamp", 57 * kMs, 90 * kMs, 57 * kMs},
        {"stamp taken in this very tick", 3 * kMs, 1 * kMs, 1 * kMs},
        {"a clock that went back: never negative", -5 * kMs, 2 * kMs, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessClock::AgeNs(c.statAge, c.cpu, 10 * kMs), c.expected) << c.what;
    }
}

TEST(ProcessClockTest, ReadsTheStartFieldPastAnAwkwardName) {
    // Field 22 (start time) is 4321; the name holds spaces and a ')'.
    const std::string tail =
        " S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 4321 99 100 101 102\n";
    EXPECT_EQ(ProcessClock::StartTicks("4242 (merge-arena)" + tail), 4321);
    // The name ends at the last ')'. Ending it at the first would shift the fields by two and
    // return 17.
    EXPECT_EQ(ProcessClock::StartTicks("4242 (a b) c) d)" + tail), 4321);
    EXPECT_EQ(ProcessClock::StartTicks("4242 (short) S 1 2 3"), std::nullopt);
    EXPECT_EQ(ProcessClock::StartTicks("no name here 1 2 3"), std::nullopt);
    // Leading digits aren't enough: 12ab must give nothing, not 12.
    EXPECT_EQ(ProcessClock::StartTicks("1 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 "
                                       "12ab 99\n"),
              std::nullopt);
}

TEST(ProcessClockTest, ThisProcessStartedBeforeMainAndStaysPut) {
    const ProcessClock::TimePoint started = ProcessClock::Started();
    const auto now = std::chrono::steady_clock::now();
    EXPECT_LE(started, now);
    // A test program is not hours old when its first test runs.
    EXPECT_LT(now - started, std::chrono::hours(1));
    EXPECT_EQ(ProcessClock::Started(), started);
}

}  // namespace
