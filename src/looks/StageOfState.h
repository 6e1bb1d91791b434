#pragma once

#include "platform/animation/StateMachineBehaviour.h"

namespace looks {

// Keeps the integer "stage" equal to the stage of the state that plays, so a state played
// by name (the name-driven driver, the popups' figures) is not undone at once by a
// "stage" transition left over from the state before.
class StageOfState final : public platform::StateMachineBehaviour {
public:
    explicit StageOfState(int stage) : stage_(stage) {}
    int Stage() const { return stage_; }
    void OnStateEnter(platform::Animator& animator,
                      const platform::AnimatorStateInfo& state) override;

private:
    int stage_;
};

}  // namespace looks
