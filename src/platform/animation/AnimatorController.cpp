/*
 * Builds the state machine and answers lookups by name. States, parameters and transitions refer
 * to each other by index, and nothing is removed, so an index stays good once given out. Names are
 * resolved while building, which means states must be added before the transitions that join them.
 * Transitions live in one list, while fromState_ and anyState_ hold indices into it in the order
 * added.
 */
#include "platform/animation/AnimatorController.h"

#include <stdexcept>

namespace platform {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Names are unique across all types: an int and a trigger can't share one.
void AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (FindParameter(parameter.name) >= 0) {
        throw std::invalid_argument("AnimatorController '" + name_ + "' already has parameter '" +
                                    parameter.name + "'");
    }
    parameters_.push_back(std::move(parameter));
}

AnimatorController& AnimatorController::AddInt(const std::string& name, int defaultValue) {
    AddParameter({name, AnimatorParameterType::Int, defaultValue, 0.0f, false});
    return *this;
}

AnimatorController& AnimatorController::AddFloat(const std::string& name, float defaultValue) {
    AddParameter({name, AnimatorParameterType::Float, 0, defaultValue, false});
    return *this;
}

AnimatorController& AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    AddParameter({name, AnimatorParameterType::Bool, 0, 0.0f, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& name) {
    AddParameter({name, AnimatorParameterType::Trigger, 0, 0.0f, false});
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClipRef clip) {
    // A dot is refused because it separates the layer prefix from the state name in lookups.
    if (name.empty() || name.find('.') != std::string::npos) {
        throw std::invalid_argument("AnimatorController '" + name_ + "': bad state name '" + name +
                                    "'");
    }
    if (FindState(name) >= 0) {
        throw std::invalid_argument("AnimatorController '" + name_ + "' already has state '" +
                                    name + "'");
    }
    states_.emplace_back();
    states_.back().name = name;
    states_.back().clip = std::move(clip);
    // Grows in step with states_, so each state has a transition list, even if empty.
    fromState_.emplace_back();
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return states_.back();
}

void AnimatorController::SetDefaultState(const std::string& name) {
    defaultState_ = RequireState(name);
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from,
                                                      const std::string& to) {
    // Both names are resolved before anything is stored, so an unknown one throws and leaves the
    // controller unchanged.
    int source = RequireState(from);
    int target = RequireState(to);
    // The size before the append is the index the new transition is about to get.
    fromState_[static_cast<size_t>(source)].push_back(transitions_.size());
    return transitions_.emplace_back(*this, source, target);
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    int target = RequireState(to);
    anyState_.push_back(transitions_.size());
    return transitions_.emplace_back(*this, AnimatorTransition::ANY_STATE, target);
}

int AnimatorController::FindState(std::string_view name) const {
    // Stored names have no prefix, so it is stripped from the query once, before comparing.
    std::string_view bare = StripLayer(name);
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == bare) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::vector<size_t>& AnimatorController::TransitionsFrom(int state) const {
    // An index of -1 turns into a huge size_t, so at() throws std::out_of_range for it.
    return fromState_.at(static_cast<size_t>(state));
}

std::string_view AnimatorController::StripLayer(std::string_view name) {
    // The size test comes first so that reading the character after the prefix stays in bounds.
    // For "Base Layer.Attack" the dot is at index 10 and the result starts at 11; "Base Layer"
    // alone comes back unchanged. The result views the caller's characters, so it must not outlive
    // them.
    if (name.size() > LAYER_NAME.size() && name.substr(0, LAYER_NAME.size()) == LAYER_NAME &&
        name[LAYER_NAME.size()] == '.') {
        return name.substr(LAYER_NAME.size() + 1);
    }
    return name;
}

int AnimatorController::RequireState(const std::string& name) const {
    int index = FindState(name);
    if (index < 0) {
        throw std::invalid_argument("AnimatorController '" + name_ + "' has no state '" + name +
                                    "'");
    }
    return index;
}

}  // namespace platform
