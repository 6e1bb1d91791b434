/*
 * Runs small shell scripts whose exit code and error output are known in advance and compares them
 * with what ChildProcess::Run returns. The started flag tells a program that could not be run from
 * one that ran and failed.
 */
#include "platform/device/ChildProcess.h"

#include <gtest/gtest.h>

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

TEST(ChildProcessTest, AProgramThatCannotRunIsNotStarted) {
    const ChildProcess::Result run = ChildProcess::Run("/no/such/program", {"--help"});
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.errors.find("/no/such/program"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace platform
