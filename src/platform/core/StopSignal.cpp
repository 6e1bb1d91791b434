/*
 * Records the latest SIGINT or SIGTERM in a flag that run loops poll. The flag belongs to the
 * process, not to an instance, and stays set until Clear.
 */
#include "platform/core/StopSignal.h"

#include <pthread.h>

namespace platform {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int number) {
    received = number;
}

}  // namespace

StopSignal::StopSignal() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume; the loops look at the flag between frames.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGINT);
    sigaddset(&both, SIGTERM);
    // Unblocking comes after the handlers are installed, so a signal already pending reaches them
    // and not the earlier action.
    pthread_sigmask(SIG_UNBLOCK, &both, &previousMask_);
}

StopSignal::~StopSignal() {
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool StopSignal::Requested() {
    return received != 0;
}

int StopSignal::Number() {
    return received;
}

int StopSignal::ExitCode() {
    // SIGINT (2) gives 130, SIGTERM (15) gives 143.
    return 128 + received;
}

void StopSignal::Clear() {
    received = 0;
}

}  // namespace platform
