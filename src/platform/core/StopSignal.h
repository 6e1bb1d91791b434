#pragma once

#include <csignal>

namespace platform {

// Turns SIGINT and SIGTERM into a request the run loops check once a frame, so Ctrl+C or a
// service manager stops any run cleanly at the end of the current frame. While one exists the
// two signals are also unblocked: a run started with them blocked (and pending) stops too.
// The previous handlers and mask come back when it goes.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // True once either signal arrived.
    static bool Requested();
    // The signal that asked, 0 when none did.
    static int Number();
    // The exit code of a task cut short by a signal: 128 + its number, as shells report it.
    static int ExitCode();
    // Forgets an earlier request (tests).
    static void Clear();

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    sigset_t previousMask_{};
};

}  // namespace platform
