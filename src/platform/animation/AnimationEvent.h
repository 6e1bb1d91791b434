#pragma once

#include <optional>
#include <string>
#include <variant>

namespace platform {

// A named call placed at a time of a clip. When playback crosses `time`, the animator hands
// the event to every receiver on its object that knows `functionName`.
struct AnimationEvent {
    using Argument = std::variant<std::monostate, int, float, std::string>;

    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    Argument argument;

    std::optional<int> IntArgument() const;
    std::optional<float> FloatArgument() const;
    std::optional<std::string> StringArgument() const;
};

}  // namespace platform
