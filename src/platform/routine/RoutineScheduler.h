#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

class Component;
class Time;

struct RoutineRecord {
    Component* host = nullptr;
    Routine root;
    bool running = false;
    bool finished = false;
};

// Keeps every started routine and resumes the ready ones at fixed points of the frame: the
// physics-step waits after each fixed step, everything else once per frame. Nested routines
// are walked iteratively, so deep nesting never grows the native stack.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& host);
    void StopEverything();

    void ResumeFrame();
    void ResumePhysicsStep();

    size_t RunningCount() const;
    int RunningCount(const Component& host) const;

private:
    enum class Phase { Start, Frame, PhysicsStep };

    void Advance(RoutineRecord& record, Phase phase);
    bool IsReady(RoutineRecord& record, RoutineWait& wait, Phase phase);
    void Finish(RoutineRecord& record);
    void Fail(RoutineRecord& record, std::exception_ptr error);
    void Resume(Phase phase);
    void Sweep();

    const Time* time_;
    std::vector<std::shared_ptr<RoutineRecord>> records_;
    std::unordered_map<const Component*, int> perHost_;
    int resumeDepth_ = 0;
};

}  // namespace platform
