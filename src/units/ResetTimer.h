#pragma once

#include <string>

#include "platform/animation/StateMachineBehaviour.h"

// Counts the time its state has played into a float parameter, back to 0 when it is left.
class ResetTimer : public platform::StateMachineBehaviour {
public:
    ResetTimer() = default;
    explicit ResetTimer(std::string timerName_) : timerName(std::move(timerName_)) {}

    std::string timerName;

    void OnStateUpdate(platform::Animator& animator,
                       const platform::AnimatorStateInfo& state) override;
    void OnStateExit(platform::Animator& animator,
                     const platform::AnimatorStateInfo& state) override;

private:
    float time = 0.0f;
};
