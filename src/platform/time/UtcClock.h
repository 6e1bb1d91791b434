#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Wall-clock UTC time in ticks: 100-nanosecond units since 0001-01-01 00:00 UTC, the unit of
// every stored time. Tests replace the source to move the date without waiting.
class UtcClock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    // Ticks between 0001-01-01 and the Unix epoch 1970-01-01.
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    static int64_t NowTicks();
    // The device's own clock, whatever source is set.
    static int64_t SystemTicks();
    static int64_t FromUnixSeconds(double seconds);
    static double ToUnixSeconds(int64_t ticks);

    // Replaces the source of NowTicks until the returned guard goes; nesting is allowed.
    class Override {
    public:
        explicit Override(std::function<int64_t()> source);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::function<int64_t()> previous_;
    };

    // A settable clock for tests: starts at `startTicks`, moves only when told.
    class Manual {
    public:
        explicit Manual(int64_t startTicks);
        int64_t Now() const { return now_; }
        void Set(int64_t ticks) { now_ = ticks; }
        void AdvanceSeconds(double seconds);

    private:
        int64_t now_;
        Override override_;
    };
};

}  // namespace platform
