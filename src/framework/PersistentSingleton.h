#pragma once

#include <type_traits>

#include "framework/ICanInit.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

namespace Corvane {

// Like Singleton, but the instance survives scene loads and gets its Init() once, the first
// time it becomes available. A duplicate destroys itself silently.
template <class T>
class PersistentSingleton : public platform::Component {
public:
    // The stored instance as it is: no search, no initialisation.
    static platform::Ref<T> IRaw() { return _instance; }

    static platform::Ref<T> I() {
        if (!_instance) {
            _instance = platform::Ref<T>(platform::Engine::Current().FindFirstComponent<T>());
            platform::Log::Warning("PersistentSingleton searched the scenes for " +
                                   platform::SimpleTypeName<T>());
        }
        CheckAndInit();
        return _instance;
    }

protected:
    void OnCreate() override {
        static_assert(std::is_base_of_v<ICanInit, T>, "a persistent singleton needs Init()");
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            sceneObject().Destroy();
            return;
        }
        _instance = platform::Ref<T>(self);
        sceneObject().SetParent(nullptr, true);
        sceneObject().DontDestroyOnLoad();
        CheckAndInit();
    }

    // Any instance going (a rejected duplicate too) drops the flag; the next I() runs Init
    // again on whatever instance is registered then.
    void OnDestroyed() override { initialized = false; }

    inline static platform::Ref<T> _instance;
    inline static bool initialized = false;

private:
    static void CheckAndInit() {
        if (!initialized && _instance) {
            // Set first, so Init may use I() without recursing.
            initialized = true;
            _instance->Init();
        }
    }
};

}  // namespace Corvane
