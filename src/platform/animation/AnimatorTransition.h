#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimatorCondition.h"

namespace platform {

class AnimatorController;

// A move from one state (or from any state) to another once all conditions hold and, when
// set, the source has played to its exit time. Made by AnimatorController, which checks every
// condition against its parameters: a wrong name or type throws std::invalid_argument.
class AnimatorTransition {
public:
    static constexpr int ANY_STATE = -1;

    AnimatorTransition(const AnimatorController& owner, int from, int to);

    int From() const { return from_; }
    int To() const { return to_; }
    const std::vector<AnimatorCondition>& Conditions() const { return conditions_; }
    // Normalised time of the source at or after which the transition may fire.
    const std::optional<float>& ExitTime() const { return exitTime_; }
    // Seconds of cross-fade; 0 switches at once.
    float Duration() const { return duration_; }
    // Only for any-state transitions: may restart the state that is already playing. Off by
    // default, since a held condition would otherwise restart the state every frame.
    bool CanTransitionToSelf() const { return canTransitionToSelf_; }

    AnimatorTransition& IfEquals(const std::string& parameter, int value);
    AnimatorTransition& IfNotEquals(const std::string& parameter, int value);
    AnimatorTransition& IfGreater(const std::string& parameter, float value);
    AnimatorTransition& IfLess(const std::string& parameter, float value);
    // A bool that is true, or a trigger that is set (and is then consumed).
    AnimatorTransition& If(const std::string& parameter);
    AnimatorTransition& IfNot(const std::string& parameter);
    AnimatorTransition& WithExitTime(float normalizedTime);
    AnimatorTransition& WithDuration(float seconds);
    AnimatorTransition& AllowTransitionToSelf(bool allow = true);

private:
    AnimatorTransition& Add(const std::string& parameter, AnimatorCondition::Mode mode,
                            float threshold);

    const AnimatorController* owner_;
    int from_;
    int to_;
    std::vector<AnimatorCondition> conditions_;
    std::optional<float> exitTime_;
    float duration_ = 0.0f;
    bool canTransitionToSelf_ = false;
};

}  // namespace platform
