/*
 * Compares two implementations of number formatting and parsing, and fixes which texts the parsers
 * refuse. Each value is formatted both ways, and the text from Shortest is then fed to the
 * portable parser, so one loop checks the text and the round trip together. Hand-picked edge
 * values come first, then seeded random bit patterns, then malformed text.
 */
#include "platform/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/core/BitCast.h"

namespace platform {
namespace {

// The browser build writes and reads numbers with the portable forms; the desktop with the
// standard library's. Both must give the same text, so a save moves between them unchanged.
TEST(NumberTextTest, PortableFormsMatchTheStandardLibraryOnChosenValues) {
    // NaN is left out because it is unequal to itself, so the round-trip check would fail even on
    // a correct parse. That check can't tell -0.0f from 0.0f either, since they compare equal;
    // only the text comparison guards the sign.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            16.0f,
                            0.5f,
                            1.1f,
                            -2.75f,
                            1e20f,
                            1e-7f,
                            1e7f,
                            123456789.0f,
                            100000000.0f,
                            0.0001f,
                            3.4028235e38f,
                            1.17549435e-38f,
                            1e-45f,
                            0.1f,
                            1e-5f,
                            12345.678f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (float f : floats) {
        EXPECT_EQ(NumberText::PortableShortest(f), NumberText::Shortest(f)) << f;
        // The parser returns an optional, and an empty one equals no number, so a refused text
        // fails here as well as a wrong value.
        EXPECT_EQ(NumberText::PortableParseFloat(NumberText::Shortest(f)), f) << f;
    }
    const double doubles[] = {0.0,
                              1.0,
                              0.1,
                              1.1,
                              1e300,
                              5e-324,
                              123456789012345678.0,
                              2.5e-10,
                              1e21,
                              1e22,
                              9007199254740993.0,
                              -0.3};
    for (double d : doubles) {
        EXPECT_EQ(NumberText::PortableShortest(d), NumberText::Shortest(d)) << d;
        EXPECT_EQ(NumberText::PortableParseDouble(NumberText::Shortest(d)), d) << d;
    }
}

TEST(NumberTextTest, PortableFormsMatchTheStandardLibraryOnRandomBits) {
    std::mt19937 random(7);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const float f = BitCast<float>(static_cast<uint32_t>(random()));
        const double d = BitCast<double>((static_cast<uint64_t>(random()) << 32) | random());
        // An exponent of all ones means infinity or NaN. Random floats hit it once in 256, so
        // about 78 of the 20000 are skipped and some 19900 compared, well above the floor checked
        // at the end.
        if (std::isfinite(f)) {
            ASSERT_EQ(NumberText::PortableShortest(f), NumberText::Shortest(f));
            ++compared;
        }
        if (std::isfinite(d)) {
            ASSERT_EQ(NumberText::PortableShortest(d), NumberText::Shortest(d));
        }
    }
    EXPECT_GT(compared, 19000);
}

TEST(NumberTextTest, ParsingTakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        bool reads;
    };
    // 1e999 is well formed but too large for either type, and it must be refused, not read as
    // infinity.
    const Case cases[] = {{"1.5", true},   {"-2", true},     {"1e3", true}, {"", false},
                          {" 1", false},   {"+1", false},    {"1x", false}, {"0x10", false},
                          {"1.5 ", false}, {"1e999", false}, {"abc", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::ParseFloat(c.text).has_value(), c.reads) << c.text;
        EXPECT_EQ(NumberText::PortableParseFloat(c.text).has_value(), c.reads) << c.text;
        EXPECT_EQ(NumberText::PortableParseDouble(c.text).has_value(),
                  NumberText::ParseDouble(c.text).has_value())
            << c.text;
    }
}

}  // namespace
}  // namespace platform
