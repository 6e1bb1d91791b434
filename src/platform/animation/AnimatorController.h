#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"

namespace platform {

// A state machine as data: parameters, states and transitions on one layer, "Base Layer".
// Built once and shared read-only by many animators. Mistakes of the author (a duplicate
// name, an unknown state or parameter) throw std::invalid_argument while building.
class AnimatorController {
public:
    static constexpr std::string_view LAYER_NAME = "Base Layer";

    explicit AnimatorController(std::string name = "");
    // Transitions point back at their controller, so it stays where it was made.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return name_; }

    AnimatorController& AddInt(const std::string& name, int defaultValue = 0);
    AnimatorController& AddFloat(const std::string& name, float defaultValue = 0.0f);
    AnimatorController& AddBool(const std::string& name, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& name);

    // The first state added is the default until SetDefaultState says otherwise. References
    // stay valid as states are added.
    AnimatorState& AddState(const std::string& name, AnimationClipRef clip = nullptr);
    void SetDefaultState(const std::string& name);

    // Transitions are tried in the order added, any-state ones before the current state's.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    // Accepts "X" and "Base Layer.X"; -1 when there is no such state.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int DefaultState() const { return defaultState_; }

    size_t StateCount() const { return states_.size(); }
    const AnimatorState& State(int index) const { return states_.at(static_cast<size_t>(index)); }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const AnimatorTransition& Transition(size_t index) const { return transitions_.at(index); }
    // Indices of the transitions from `state`, and of those from any state.
    const std::vector<size_t>& TransitionsFrom(int state) const;
    const std::vector<size_t>& AnyStateTransitions() const { return anyState_; }

    // "Base Layer.Attack" -> "Attack"; other names unchanged.
    static std::string_view StripLayer(std::string_view name);

private:
    int RequireState(const std::string& name) const;
    void AddParameter(AnimatorParameter parameter);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    std::vector<std::vector<size_t>> fromState_;
    std::vector<size_t> anyState_;
    int defaultState_ = -1;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace platform
