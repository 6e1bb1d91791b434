/*
 * Gives a component access to its owner's transform and engine, and hands routines, destruction
 * and changes of the enabled state on to the engine.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The new state is stored first so that the engine sees it during the refresh.
    engine().RefreshComponent(*this);
}

// A component being destroyed already counts as inactive, so it can start no new routines.
bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Routine not started: " + SimpleTypeName(typeid(*this)) + " on " +
                     owner_->Name() + " is inactive");
        // An inactive component gets a default handle, and the routine it passed in is discarded.
        return {};
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    engine().routines().StopAll(*this);
}

void Component::Destroy(float delay) {
    engine().Destroy(*this, delay);
}

}  // namespace platform
