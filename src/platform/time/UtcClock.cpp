/*
 * Keeps one clock source that NowTicks asks, falling back to the system clock while none is set.
 * Override swaps a source in and its destructor puts the former one back, so nested guards must
 * end in reverse order. Manual joins such a guard to a stored time.
 */
#include "platform/time/UtcClock.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace platform {
namespace {

std::function<int64_t()>& Source() {
    static std::function<int64_t()> source;
    return source;
}

}  // namespace

int64_t UtcClock::NowTicks() {
    if (Source()) {
        return Source()();
    }
    return SystemTicks();
}

int64_t UtcClock::SystemTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return UNIX_EPOCH_TICKS + ticks;
}

int64_t UtcClock::FromUnixSeconds(double seconds) {
    return UNIX_EPOCH_TICKS + static_cast<int64_t>(std::llround(seconds * TICKS_PER_SECOND));
}

double UtcClock::ToUnixSeconds(int64_t ticks) {
    return static_cast<double>(ticks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND;
}

UtcClock::Override::Override(std::function<int64_t()> source)
    : previous_(std::exchange(Source(), std::move(source))) {}

UtcClock::Override::~Override() {
    Source() = std::move(previous_);
}

// The source captures this, so now_ must be set up before override_ and the object must stay where
// it was built.
UtcClock::Manual::Manual(int64_t startTicks)
    : now_(startTicks), override_([this] { return now_; }) {}

void UtcClock::Manual::AdvanceSeconds(double seconds) {
    now_ += static_cast<int64_t>(std::llround(seconds * TICKS_PER_SECOND));
}

}  // namespace platform
