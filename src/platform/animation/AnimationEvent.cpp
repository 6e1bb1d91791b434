/*
 * Each getter returns the argument only when the variant holds exactly its type; nothing is
 * converted, so an int 3 gives no value from FloatArgument.
 */
#include "platform/animation/AnimationEvent.h"

namespace platform {

std::optional<int> AnimationEvent::IntArgument() const {
    if (const int* v = std::get_if<int>(&argument)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<float> AnimationEvent::FloatArgument() const {
    if (const float* v = std::get_if<float>(&argument)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<std::string> AnimationEvent::StringArgument() const {
    if (const std::string* v = std::get_if<std::string>(&argument)) {
        return *v;
    }
    return std::nullopt;
}

}  // namespace platform
