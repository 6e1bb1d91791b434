#include "platform/device/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ChildProcessTest, ReportsExitStatusSignalAndStandardError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The exit status, or 128 plus the signal number, as shells report it: SIGTERM is 15,
        // which gives 143.
        int exitCode;
        // Standard error alone; what the second case echoes to standard output must not show up
        // here.
        std::string errors;
    };
    const Case cases[] = {
        {"clean exit", {"-c", "exit 0"}, 0, ""},
        {"failure and its message", {"-c", "echo oops >&2; echo not this; exit 3"}, 3, "oops\n"},
        {"killed by a signal", {"-c", "kill -TERM $$"}, 128 + 15, ""},
        // Arguments reach the program as they are: nothing in them is run or expanded.
        {"arguments verbatim",
         {"-c", "printf '%s|%s' \"$1\" \"$2\" >&2", "sh", "a b; $(touch x)", "*"},
         0,
         "a b; $(touch x)|*"},
    };
    for (const Case& c : cases) {
        const ChildProcess::Result run = ChildProcess::Run("/bin/sh", c.args);
        EXPECT_TRUE(run.started) << c.name;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.errors, c.errors) << c.name;
    }
}

// A helper that hangs must not hang the game: killed at its deadline or when a stop is asked,
// whatever it started with it; one that exits is not waited for on a pipe its child still
// holds; and a flood of messages is read to the end but kept only up to the cap.
TEST(ChildProcessTest, HangsAreKilledAndFloodsCut) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        const char* script;
        std::chrono::milliseconds deadline;
        bool stopAsked;
        bool timedOut;
        bool stopped;
        int exitCode;
        std::string errors;
        size_t dropped;
    };
    const Case cases[] = {
        {"sleeps past its deadline", "echo started >&2; sleep 6011", 300ms, false, true, false,
         128 + 9, "started\n", 0},
        {"its child sleeps past the deadline", "sh -c 'sleep 6011' & wait", 300ms, false, true,
         false, 128 + 9, "", 0},
        {"a stop is asked", "sleep 6011", 600s, true, false, true, 128 + 9, "", 0},
        // Without the fix this waits for the end of the pipe, i.e. the deadline.
        {"exits leaving a child on its stderr", "echo bye >&2; sleep 6011 & exit 4", 600s, false,
         false, false, 4, "bye\n", 0},
        {"floods its stderr", "head -c 3000000 /dev/zero | tr '\\0' x >&2; exit 0", 600s, false,
         false, false, 0, std::string(1000, 'x'), 3000000 - 1000},
    };
    for (const Case& c : cases) {
        int asked = 0;
        ChildProcess::Limits limits;
        limits.deadline = c.deadline;
        limits.maxErrors = 1000;
        if (c.stopAsked) {
            limits.stop = [&asked] { return ++asked > 3; };
        }
        const ChildProcess::Result run = ChildProcess::Run("/bin/sh", {"-c", c.script}, limits);
        EXPECT_TRUE(run.started) << c.name;
        EXPECT_EQ(run.timedOut, c.timedOut) << c.name;
        EXPECT_EQ(run.stopped, c.stopped) << c.name;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.errors, c.errors) << c.name;
        EXPECT_EQ(run.droppedErrors, c.dropped) << c.name;
    }
    // Whatever the programs started went with them: no sleeper is left in our session.
    const ChildProcess::Result left =
        ChildProcess::Run("/bin/sh", {"-c", "pgrep -s 0 -f '^sleep 6011$' >&2; true"});
    EXPECT_EQ(left.errors, "");
}

TEST(ChildProcessTest, AProgramThatCannotRunIsNotStarted) {
    const ChildProcess::Result run = ChildProcess::Run("/no/such/program", {"--help"});
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.errors.find("/no/such/program"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace platform
