// The command line's window size and level range: what is taken and what is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/CommandLineValues.h"

namespace {

using app::CommandLineValues;

// One input text and the size it must give; nullopt means the text must be refused.
struct WindowCase {
    std::string text;
    std::optional<glm::ivec2> size;
};

TEST(CommandLineValuesTest, WindowSizeIsTakenWholeOrRefused) {
    // Both limits are inclusive: 64 and 8192 pass, 63 and 8193 do not. Either case of the x
    // separates and leading zeros are accepted, but a sign, a space or a trailing character
    // refuses the whole text. 2147483648 is one past the largest 32-bit int and the twenty nines
    // exceed 64 bits, so neither may wrap into range.
    const WindowCase cases[] = {
        {"540x960", glm::ivec2(540, 960)},
        {"1920X1080", glm::ivec2(1920, 1080)},
        {"64x64", glm::ivec2(64, 64)},
        {"8192x8192", glm::ivec2(8192, 8192)},
        {"0540x0960", glm::ivec2(540, 960)},
        {"63x960", std::nullopt},
        {"540x8193", std::nullopt},
        {"-540x960", std::nullopt},
        {"+540x960", std::nullopt},
        {" 540x960", std::nullopt},
        {"540x960 ", std::nullopt},
        {"540 x 960", std::nullopt},
        {"540x960\n", std::nullopt},
        {"540*960", std::nullopt},
        {"540x", std::nullopt},
        {"x960", std::nullopt},
        {"540x960x2", std::nullopt},
        {"540.5x960", std::nullopt},
        {"2147483648x960", std::nullopt},
        {"99999999999999999999x960", std::nullopt},
        {"", std::nullopt},
        {std::string("540x9\0"
                     "60",
                     7),
         std::nullopt},
    };
    for (const WindowCase& c : cases) {
        // The quotes around the text make leading and trailing spaces visible in a failure.
        EXPECT_EQ(CommandLineValues::ParseWindowSize(c.text), c.size) << '"' << c.text << '"';
    }
}

struct RangeCase {
    std::string text;
    std::optional<std::pair<int, int>> range;
};

TEST(CommandLineValuesTest, LevelRangeIsTakenWholeOrRefused) {
    // The first level is at least 1 and may equal the last (7..7) but not exceed it (6..5). The
    // top is the largest 32-bit int: 2147483647 passes and 2147483648 is refused. Exactly two dots
    // separate the numbers, so both 1.5 and 1...5 fail.
    const RangeCase cases[] = {
        {"1..60", std::pair(1, 60)},
        {"7..7", std::pair(7, 7)},
        {"1..2147483647", std::pair(1, 2147483647)},
        {"0..5", std::nullopt},
        {"6..5", std::nullopt},
        {"-1..5", std::nullopt},
        {"1..-5", std::nullopt},
        {"1...5", std::nullopt},
        {"1.5", std::nullopt},
        {"1..", std::nullopt},
        {"..5", std::nullopt},
        {"1..5 ", std::nullopt},
        {" 1..5", std::nullopt},
        {"1..5x", std::nullopt},
        {"1..2147483648", std::nullopt},
        {"1-60", std::nullopt},
        {"", std::nullopt},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(CommandLineValues::ParseLevelRange(c.text), c.range) << '"' << c.text << '"';
    }
}

}  // namespace
