/*
 * Implements the routine's side of co_await: await_transform records the wait in the promise, and
 * await_resume clears it when the coroutine goes on. The awaiter itself schedules nothing;
 * RoutineScheduler polls the record and resumes. The promise's time must be set before the body
 * first runs, because every await_transform reads it.
 */
#include "platform/routine/Routine.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace platform {

void RoutineWait::Reset() {
    // frame and mark may stay stale: each new wait sets frame, and the kinds that use mark set it
    // too.
    kind = Kind::None;
    condition = nullptr;
    child.reset();
    childStarted = false;
}

void Routine::Awaiter::await_resume() const {
    RoutineWait& w = promise->wait;
    if (w.kind == RoutineWait::Kind::Child && w.child) {
        // The error is copied out first, because Reset destroys the child and the promise holding
        // it.
        std::exception_ptr error = w.child->handle().promise().error;
        w.Reset();
        if (error) {
            std::rethrow_exception(error);
        }
        return;
    }
    w.Reset();
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait.kind = RoutineWait::Kind::Frame;
    wait.frame = time->frameCount();
    return Awaiter{this};
}

Routine::Awaiter Routine::promise_type::await_transform(NextPhysicsStep) {
    wait.kind = RoutineWait::Kind::PhysicsStep;
    wait.frame = time->frameCount();
    wait.mark = time->fixedStepCount();
    return Awaiter{this};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    wait.kind = RoutineWait::Kind::ScaledTime;
    wait.frame = time->frameCount();
    // An absolute deadline on the scaled clock: at 2 s, a wait of 0.5 s is due at 2.5 s.
    wait.mark = time->scaledNanos() + Time::ToNanos(w.seconds);
    return Awaiter{this};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait.kind = RoutineWait::Kind::RealTime;
    wait.frame = time->frameCount();
    wait.mark = time->realNanos() + Time::ToNanos(w.seconds);
    return Awaiter{this};
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait.kind = RoutineWait::Kind::Until;
    wait.frame = time->frameCount();
    wait.condition = std::move(w.condition);
    return Awaiter{this};
}

Routine::Awaiter Routine::promise_type::await_transform(Routine child) {
    wait.kind = RoutineWait::Kind::Child;
    wait.frame = time->frameCount();
    // The parent's wait owns the child, so destroying the parent's frame destroys the whole chain
    // below it.
    wait.child = std::make_unique<Routine>(std::move(child));
    wait.childStarted = false;
    return Awaiter{this};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying other leaves one owner, so the frame is destroyed once.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::IsRunning() const {
    auto record = record_.lock();
    return record && !record->finished;
}

}  // namespace platform
