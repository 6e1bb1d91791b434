#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Floating-point numbers as the shortest text that reads back as the very same number, and
// that text read back: what std::to_chars and std::from_chars do, for C++ libraries that lack
// their floating-point forms (the browser build's).
class NumberText {
public:
    // 16 -> "16", 0.5 -> "0.5", 1e20 -> "1e+20": fixed or scientific, whichever is shorter
    // (fixed on a tie), as std::to_chars writes it.
    static std::string Shortest(float value);
    static std::string Shortest(double value);

    // The whole of `text` as a number, or nothing: no leading blanks or '+', no trailing
    // characters, as std::from_chars reads it.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);

    // The same, built on printf and strtod alone: what the above use where std::to_chars
    // has no floating-point form, compiled everywhere so the desktop tests compare both.
    static std::string PortableShortest(float value);
    static std::string PortableShortest(double value);
    static std::optional<float> PortableParseFloat(std::string_view text);
    static std::optional<double> PortableParseDouble(std::string_view text);
};

}  // namespace platform
