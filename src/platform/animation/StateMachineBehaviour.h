#pragma once

namespace platform {

class Animator;
struct AnimatorStateInfo;

// Logic attached to a state of a controller. Each animator makes its own instances from the
// state's factories, so a behaviour may keep per-animator fields.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // When the state starts playing (the start of a transition into it, or a Play).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // Each animator update while the state plays, including while fading in or out.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // When the state stops playing (the end of a transition out of it, or a Play).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace platform
