#pragma once

#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class Engine;

// A behaviour attached to a scene object. The engine calls the hooks in this order of life:
// OnCreate (once, when the object is first active), OnActivate / OnDeactivate (each time it
// becomes active-and-enabled or stops being so), OnStart (once, before the first OnUpdate),
// then each frame OnUpdate and OnLateUpdate, each fixed step OnPhysicsStep, and OnDestroyed
// at the end of the frame it was destroyed in. An exception escaping a hook is logged and
// abandons that hook only.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not yet destroyed.
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created_; }
    // OnStart has run (it runs on the first frame the component is active after creation).
    bool IsStarted() const { return started_; }
    // Destroy was asked for; it goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Runs the routine at once up to its first wait. Returns an empty handle (and logs a
    // warning) when this component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    template <class T>
    Ref<T> RefTo(T* self) const {
        return Ref<T>(self);
    }

    // Destroys this component alone, at the end of the frame or after `delay` scaled seconds.
    void Destroy(float delay = 0.0f);

    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateUpdate() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeState_ = false;  // OnActivate ran and OnDeactivate did not yet
    bool destroying_ = false;
    bool startQueued_ = false;
    int routineCount_ = 0;
    size_t engineSlot_ = 0;
};

}  // namespace platform

#include "platform/core/SceneObject.h"

template <class T>
T* platform::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
