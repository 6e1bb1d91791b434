#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/animation/AnimationEvent.h"

namespace platform {

// Mixed into a component that wants the events of the animator on its own object. The
// animator calls OnAnimationEvent on every active receiver there; the default looks the name
// up among the handlers the component registered:
//
//     struct Driver : Component, AnimationEventReceiver {
//         Driver() {
//             RegisterAnimationEvent("OnAttack", [this](const AnimationEvent&) { OnAttack(); });
//         }
//         void OnAttack();
//     };
class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    virtual ~AnimationEventReceiver() = default;

    // True when this receiver knows the event; override to dispatch by hand.
    virtual bool OnAnimationEvent(const AnimationEvent& event);

protected:
    // A later handler of the same name replaces the earlier one.
    void RegisterAnimationEvent(std::string functionName, Handler handler);

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace platform
