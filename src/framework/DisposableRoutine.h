#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Corvane {

// Cancels a timed action: Dispose() stops its routine on the host, if it still runs.
class DisposableRoutine {
public:
    DisposableRoutine(platform::Ref<platform::Component> target, platform::RoutineHandle routine)
        : target(std::move(target)), routine(std::move(routine)) {}

    void Dispose();
    bool IsRunning() const { return routine.IsRunning(); }

    platform::Ref<platform::Component> target;
    platform::RoutineHandle routine;
};

}  // namespace Corvane
