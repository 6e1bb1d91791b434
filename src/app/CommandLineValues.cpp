#include "app/CommandLineValues.h"

#include <charconv>
#include <system_error>

namespace app {
namespace {

// A whole non-negative decimal int at the front of `text`, which then starts after it. Signs,
// spaces and numbers too large for an int are refused (from_chars alone would take a '-').
std::optional<int> TakeNumber(std::string_view& text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<glm::ivec2> CommandLineValues::ParseWindowSize(std::string_view text) {
    std::optional<int> w = TakeNumber(text);
    if (!w || text.empty() || (text.front() != 'x' && text.front() != 'X')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::optional<int> h = TakeNumber(text);
    if (!h || !text.empty()) {
        return std::nullopt;
    }
    auto fits = [](int side) { return side >= MIN_WINDOW_SIDE && side <= MAX_WINDOW_SIDE; };
    if (!fits(*w) || !fits(*h)) {
        return std::nullopt;
    }
    return glm::ivec2(*w, *h);
}

std::optional<std::pair<int, int>> CommandLineValues::ParseLevelRange(std::string_view text) {
    std::optional<int> from = TakeNumber(text);
    if (!from || !text.starts_with("..")) {
        return std::nullopt;
    }
    text.remove_prefix(2);
    std::optional<int> to = TakeNumber(text);
    if (!to || !text.empty() || *from < 1 || *to < *from) {
        return std::nullopt;
    }
    return std::pair<int, int>(*from, *to);
}

}  // namespace app
