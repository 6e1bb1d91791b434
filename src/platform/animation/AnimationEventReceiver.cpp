#include "platform/animation/AnimationEventReceiver.h"

namespace platform {

bool AnimationEventReceiver::OnAnimationEvent(const AnimationEvent& event) {
    auto it = handlers_.find(event.functionName);
    if (it == handlers_.end()) {
        return false;
    }
    // A copy: the handler may register or replace handlers while it runs.
    Handler handler = it->second;
    handler(event);
    return true;
}

void AnimationEventReceiver::RegisterAnimationEvent(std::string functionName, Handler handler) {
    handlers_[std::move(functionName)] = std::move(handler);
}

}  // namespace platform
