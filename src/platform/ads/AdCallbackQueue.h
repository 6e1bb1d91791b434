#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class Time;

// Hands the ad services' answers to the main thread: Post may be called from any thread, and
// Run, called once a frame on the main thread, runs what is due in the order it was posted.
// What a callback posts runs on a later frame, so one frame never loops on its own answers.
class AdCallbackQueue {
public:
    using TimerId = uint64_t;

    explicit AdCallbackQueue(const Time& time) : time_(time) {}

    // Any thread.
    void Post(std::function<void()> callback);
    // Main thread: runs on the first frame at or after `seconds` of real time from now.
    TimerId PostAfter(double seconds, std::function<void()> callback);
    // Main thread: a timer that has not run yet never will.
    void Cancel(TimerId id);

    // Main thread, once a frame. A callback that throws is logged and dropped.
    void Run();
    // Posted callbacks and timers that have not run.
    size_t Pending() const;

private:
    struct Entry {
        TimerId id = 0;
        int64_t dueNanos = 0;
        std::function<void()> callback;
    };

    const Time& time_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    TimerId nextId_ = 1;
};

}  // namespace platform
