/*
 * Fills in a transition through chained calls. The If methods all go through Add, which resolves
 * the parameter name to an index and checks that its type suits the test, so a stored condition
 * refers to an existing parameter of a fitting type. Parameters must therefore be added to the
 * controller before the conditions that use them.
 */
#include "platform/animation/AnimatorTransition.h"

#include <stdexcept>

#include "platform/animation/AnimatorController.h"

namespace platform {
namespace {

using Mode = AnimatorCondition::Mode;
using Type = AnimatorParameterType;

// Equality is kept to ints, and IfNot is refused for triggers. There is no default case, so
// compilers can warn when a new mode is left out.
bool Fits(Type type, Mode mode) {
    switch (mode) {
        case Mode::Equals:
        case Mode::NotEquals:
            return type == Type::Int;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Int || type == Type::Float;
        case Mode::If:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::IfNot:
            return type == Type::Bool;
    }
    return false;
}

}  // namespace

AnimatorTransition::AnimatorTransition(const AnimatorController& owner, int from, int to)
    : owner_(&owner), from_(from), to_(to) {}

AnimatorTransition& AnimatorTransition::Add(const std::string& parameter, Mode mode,
                                            float threshold) {
    // The name is looked up once here; the condition keeps only the index, which stays valid
    // because parameters are only appended.
    int index = owner_->FindParameter(parameter);
    if (index < 0) {
        throw std::invalid_argument("AnimatorController '" + owner_->Name() +
                                    "' has no parameter '" + parameter + "'");
    }
    if (!Fits(owner_->Parameters()[static_cast<size_t>(index)].type, mode)) {
        throw std::invalid_argument("AnimatorController '" + owner_->Name() + "': parameter '" +
                                    parameter + "' does not fit this condition");
    }
    conditions_.push_back({index, mode, threshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::IfEquals(const std::string& parameter, int value) {
    // Ints are converted because every condition holds its threshold as a float.
    return Add(parameter, Mode::Equals, static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::IfNotEquals(const std::string& parameter, int value) {
    return Add(parameter, Mode::NotEquals, static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::IfGreater(const std::string& parameter, float value) {
    return Add(parameter, Mode::Greater, value);
}

AnimatorTransition& AnimatorTransition::IfLess(const std::string& parameter, float value) {
    return Add(parameter, Mode::Less, value);
}

AnimatorTransition& AnimatorTransition::If(const std::string& parameter) {
    // If and IfNot test a flag, so the threshold is just a filler.
    return Add(parameter, Mode::If, 0.0f);
}

AnimatorTransition& AnimatorTransition::IfNot(const std::string& parameter) {
    return Add(parameter, Mode::IfNot, 0.0f);
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    // Counted in passes of the clip, not seconds: 0.5 is halfway through, which is 1 second into a
    // clip of length 2.
    exitTime_ = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::WithDuration(float seconds) {
    // Negative durations become 0, so a stored fade time given as -0.5 is 0.
    duration_ = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowTransitionToSelf(bool allow) {
    canTransitionToSelf_ = allow;
    return *this;
}

}  // namespace platform
