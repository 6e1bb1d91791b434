/*
 * Runs coroutines in steps, resuming each once its wait is over. Start runs a routine to its first
 * wait; later ResumeFrame and ResumePhysicsStep walk records_, and Advance moves on those that
 * IsReady accepts. Finish marks a record, lowers its host's count and frees the coroutine, unless
 * it is executing, in which case Advance frees it after it suspends. Finish and Resume sweep the
 * list only at resumeDepth_ zero, so a routine stopped during a pass does not shift the entries
 * being walked.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Rethrowing is the way to look inside an exception_ptr; a thrown int, for example, ends in the
// second handler.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    auto record = std::make_shared<RoutineRecord>();
    record->host = &host;
    record->root = std::move(routine);
    // Set before the first resume, because the promise's clock is null until then.
    record->root.handle().promise().time = time_;
    records_.push_back(record);
    // Counted before it runs, so a routine that ends in its first run finds its count to lower.
    // Its record then stays, marked finished, until a later sweep.
    ++perHost_[&host];
    ++resumeDepth_;
    Advance(*record, Phase::Start);
    --resumeDepth_;
    return RoutineHandle(record);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    // An expired handle locks to null and a finished record is skipped, so stopping twice does
    // nothing.
    if (auto record = handle.Lock(); record && !record->finished) {
        Finish(*record);
    }
}

void RoutineScheduler::StopAll(Component& host) {
    auto it = perHost_.find(&host);
    if (it == perHost_.end() || it->second == 0) {
        return;
    }
    // Finish() may only mark a running record, so iterate over a copy of the pointers.
    std::vector<std::shared_ptr<RoutineRecord>> own;
    for (const auto& r : records_) {
        if (r->host == &host && !r->finished) {
            own.push_back(r);
        }
    }
    // The copied pointers also keep the records alive, since outside a pass each Finish sweeps
    // records_.
    for (const auto& r : own) {
        Finish(*r);
    }
}

void RoutineScheduler::StopEverything() {
    // Copied because Finish may sweep records_ while this loop is still going.
    auto all = records_;
    for (const auto& r : all) {
        if (!r->finished) {
            Finish(*r);
        }
    }
    records_.clear();
    perHost_.clear();
}

void RoutineScheduler::ResumeFrame() {
    Resume(Phase::Frame);
}

void RoutineScheduler::ResumePhysicsStep() {
    Resume(Phase::PhysicsStep);
}

void RoutineScheduler::Resume(Phase phase) {
    ++resumeDepth_;
    // Routines started during this pass are appended and looked at too; their waits all
    // last past this frame, so they do not run twice.
    for (size_t i = 0; i < records_.size(); ++i) {
        // A resumed routine may start others, and the growing vector can move its elements, hence
        // the index and this own pointer. The running test below keeps a routine from being
        // resumed inside itself.
        std::shared_ptr<RoutineRecord> record = records_[i];
        if (!record->finished && !record->running) {
            Advance(*record, phase);
        }
    }
    --resumeDepth_;
    if (resumeDepth_ == 0) {
        Sweep();
    }
}

void RoutineScheduler::Sweep() {
    // A routine stopped from inside itself is finished but still running; Advance needs its record
    // until it suspends.
    std::erase_if(records_, [](const auto& r) { return r->finished && !r->running; });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                             [](const auto& r) { return !r->finished; }));
}

int RoutineScheduler::RunningCount(const Component& host) const {
    auto it = perHost_.find(&host);
    return it == perHost_.end() ? 0 : it->second;
}

bool RoutineScheduler::IsReady(RoutineRecord& record, RoutineWait& wait, Phase phase) {
    using Kind = RoutineWait::Kind;
    if (wait.kind == Kind::None) {
        return true;
    }
    if (phase == Phase::Start) {
        return false;
    }
    if (wait.kind == Kind::PhysicsStep) {
        // Strictly greater: a wait begun at step count 7 is ready at 8, not within the same step.
        return phase == Phase::PhysicsStep && time_->fixedStepCount() > wait.mark;
    }
    // A wait begun in frame 10 is first considered in frame 11, even if its deadline has already
    // passed.
    if (phase != Phase::Frame || time_->frameCount() <= wait.frame) {
        return false;
    }
    switch (wait.kind) {
        case Kind::Frame:
            return true;
        case Kind::ScaledTime:
            return time_->scaledNanos() >= wait.mark;
        case Kind::RealTime:
            return time_->realNanos() >= wait.mark;
        case Kind::Until:
            try {
                return wait.condition && wait.condition();
            } catch (...) {
                // A throwing condition ends the whole routine, and false makes Advance return
                // without resuming it.
                Fail(record, std::current_exception());
                return false;
            }
        default:
            return false;
    }
}

// Resumes the deepest routine, then keeps going while a nested one has just been awaited or has
// just ended. Say P awaits C, and C awaits NextFrame: P suspends, C is started in the same call
// and waits. Next frame C is resumed and ends, the walk stops at P because its child is done, and
// P goes on in that same frame.
void RoutineScheduler::Advance(RoutineRecord& record, Phase phase) {
    using Kind = RoutineWait::Kind;
    bool mustCheck = true;
    while (!record.finished) {
        // The routine that runs next is the deepest one of the nesting chain.
        Routine::Handle h = record.root.handle();
        while (h.promise().wait.kind == Kind::Child && h.promise().wait.childStarted &&
               !h.promise().wait.child->handle().done()) {
            h = h.promise().wait.child->handle();
        }
        RoutineWait& wait = h.promise().wait;
        Routine::Handle next = h;
        if (wait.kind == Kind::Child) {
            if (!wait.childStarted) {
                wait.childStarted = true;
                next = wait.child->handle();
                next.promise().time = time_;
            }
            // else: the child is done and its parent goes on now.
        } else {
            if (mustCheck && !IsReady(record, wait, phase)) {
                return;
            }
            if (record.finished) {
                return;  // the condition failed
            }
            // Only waits of other kinds are reset here. A finished child stays in its parent's
            // wait, so its stored error is still there when the parent resumes.
            wait.Reset();
        }
        // While this is set, Finish leaves the coroutine frame alone; destroying a frame that is
        // executing would be undefined behaviour.
        record.running = true;
        next.resume();
        record.running = false;
        if (record.finished) {
            // Stopped from inside itself (its host went away): free it now it is suspended.
            record.root = Routine();
            return;
        }
        mustCheck = false;
        if (next.done()) {
            if (next == record.root.handle()) {
                // Only the root's error is reported here; a nested routine's error goes to its
                // parent first.
                if (auto error = next.promise().error) {
                    Fail(record, error);
                } else {
                    Finish(record);
                }
                return;
            }
            continue;  // resume the parent at once
        }
        if (next.promise().wait.kind == Kind::Child) {
            continue;  // start the child at once
        }
        return;
    }
}

void RoutineScheduler::Fail(RoutineRecord& record, std::exception_ptr error) {
    std::string host = record.host != nullptr ? SimpleTypeName(typeid(*record.host)) : "?";
    Log::Error("Routine on " + host + " stopped by an exception: " + Describe(std::move(error)));
    Finish(record);
}

void RoutineScheduler::Finish(RoutineRecord& record) {
    if (record.finished) {
        return;
    }
    // Marked before the frame is freed, so a destructor in it that stops this routine again
    // returns at once.
    record.finished = true;
    // With two routines on a host the count goes from 2 to 1, then to 0, which removes the entry.
    if (auto it = perHost_.find(record.host); it != perHost_.end() && --it->second <= 0) {
        perHost_.erase(it);
    }
    if (!record.running) {
        // Destroying the root frame destroys the nested ones it holds.
        record.root = Routine();
    }
    if (resumeDepth_ == 0) {
        Sweep();
    }
}

}  // namespace platform
