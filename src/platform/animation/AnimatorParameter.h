#pragma once

#include <string>

namespace platform {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

// A named input of a state machine and the value each animator starts with.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
    bool defaultBool = false;  // bools and triggers
};

}  // namespace platform
