#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

class Time;

// What a routine can wait for: `co_await NextFrame{}` and so on. Every wait lasts at least
// until the next frame (or physics step), so a routine never spins inside one frame.
struct NextFrame {};
struct NextPhysicsStep {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
// Tested once per frame. Name the lambda in its own statement before the co_await: g++ 12
// destroys a by-value capture written inside the co_await expression twice.
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine;

// Where a suspended routine stands. Kept by the routine's promise, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, Frame, PhysicsStep, ScaledTime, RealTime, Until, Child };
    Kind kind = Kind::None;
    int64_t frame = 0;  // frame count when the wait began
    int64_t mark = 0;   // step count or deadline, by kind
    std::function<bool()> condition;
    std::unique_ptr<Routine> child;
    bool childStarted = false;

    void Reset();
};

// A step-wise task on a component, written as a C++20 coroutine returning Routine. It does
// nothing until started with Component::StartRoutine; coroutine parameters must be taken by
// value, since references dangle across suspension.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const;
    };

    struct promise_type {
        RoutineWait wait;
        const Time* time = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(NextPhysicsStep);
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitRealSeconds w);
        Awaiter await_transform(WaitUntil w);
        // A nested routine: runs at once to its first wait, and the parent goes on when it
        // ends; an exception in it comes out of this co_await.
        Awaiter await_transform(Routine child);
    };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct RoutineRecord;

// Names a started routine; stays valid (and says it ended) after the routine is gone.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> record) : record_(std::move(record)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineRecord> Lock() const { return record_.lock(); }

private:
    std::weak_ptr<RoutineRecord> record_;
};

}  // namespace platform
