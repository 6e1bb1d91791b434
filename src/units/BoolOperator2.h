#pragma once

#include <string>

#include "platform/animation/StateMachineBehaviour.h"

// Holds a bool parameter at the negation of `status` while its state plays.
class BoolOperator2 : public platform::StateMachineBehaviour {
public:
    BoolOperator2() = default;
    BoolOperator2(std::string boolName_, bool status_)
        : boolName(std::move(boolName_)), status(status_) {}

    std::string boolName;
    bool status = false;

    void OnStateEnter(platform::Animator& animator,
                      const platform::AnimatorStateInfo& state) override;
    void OnStateUpdate(platform::Animator& animator,
                       const platform::AnimatorStateInfo& state) override;
};
