#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

namespace app {

// The command line's values that are more than one number, read in full: a value is used as
// written or refused, never read in part.
class CommandLineValues {
public:
    static constexpr int MIN_WINDOW_SIDE = 64;
    static constexpr int MAX_WINDOW_SIDE = 8192;

    // "WIDTHxHEIGHT" (or "X"), decimal digits only, each side MIN..MAX_WINDOW_SIDE.
    static std::optional<glm::ivec2> ParseWindowSize(std::string_view text);
    // "FROM..TO", decimal digits only, with 1 <= FROM <= TO.
    static std::optional<std::pair<int, int>> ParseLevelRange(std::string_view text);
};

}  // namespace app
