#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace Corvane {

// One registered instance of T per running scene, reached as T::I(). A second instance
// destroys its own scene object and logs an error; the first stays registered.
template <class T>
class Singleton : public platform::Component {
public:
    // The registered instance; when none is present, the first active T of the loaded scenes
    // (or an empty handle, whose use throws a clear error).
    static platform::Ref<T> I() {
        if (!_instance) {
            _instance = platform::Ref<T>(platform::Engine::Current().FindFirstComponent<T>());
        }
        return _instance;
    }

protected:
    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            sceneObject().Destroy();
            platform::Log::Error("2 instances of " + platform::SimpleTypeName<T>() + " destroy 1");
            return;
        }
        _instance = platform::Ref<T>(self);
    }

private:
    inline static platform::Ref<T> _instance;
};

}  // namespace Corvane
