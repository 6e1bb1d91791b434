/*
 * Writes floating-point numbers as their shortest round-trip text and parses such text back. The
 * native templates wrap std::to_chars and std::from_chars; the portable ones search for the
 * shortest digits with snprintf and strtod, then lay them out by hand. The plain functions use the
 * native pair on the desktop and the portable pair under Emscripten, where the native templates
 * are not compiled.
 */
#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

// The shortest digits that read back as `value`, and the decimal exponent of the first.
template <class T>
std::string Portable(T value, int maxDigits) {
    // Nan and infinity print without an exponent, so they must leave before the code below looks
    // for the 'e'.
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // -0 compares equal to 0, so only signbit tells them apart.
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    char text[64];
    int digitsCount = maxDigits;
    // Tries one digit, then two, and stops at the first text that reads back equal: 0.1f is done
    // at "1e-01". A value that needs them all keeps maxDigits.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        T back = 0;
        if constexpr (sizeof(T) == sizeof(float)) {
            back = std::strtof(text, nullptr);
        } else {
            back = std::strtod(text, nullptr);
        }
        if (back == value) {
            digitsCount = digits;
            break;
        }
    }
    std::snprintf(text, sizeof text, "%.*e", digitsCount - 1, static_cast<double>(value));
    std::string_view e(text);
    const bool negative = e.front() == '-';
    if (negative) {
        e.remove_prefix(1);
    }
    // For 12.5 the text is "1.25e+01", which gives the digits "125" and the exponent 1.
    const size_t at = e.find('e');
    std::string digits;
    for (char c : e.substr(0, at)) {
        if (c != '.') {
            digits += c;
        }
    }
    const int exponent = std::atoi(std::string(e.substr(at + 1)).c_str());
    const int n = static_cast<int>(digits.size());

    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on string + string.
    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        scientific.append(1, '.').append(digits, 1);
    }
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    scientific += expText;

    std::string fixed;
    // The exponent places the point: 1500 ("15", exponent 3) is whole, 12.5 ("125", exponent 1)
    // has it after two digits, and 0.05 ("5", exponent -2) takes one zero after "0.".
    if (exponent >= n - 1) {
        // A whole number is written with every digit of its exact value, as to_chars does.
        char whole[400];
        // The largest double has 309 digits, so the buffer holds any value.
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        const size_t point = static_cast<size_t>(exponent) + 1;
        fixed.append(digits, 0, point).append(1, '.').append(digits, point);
    } else {
        fixed.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    }
    std::string best = negative ? "-" : "";
    // The sign would add one to both lengths, so it is left out of the comparison. 0.001 ties with
    // 1e-03 and stays fixed; 100000 loses to 1e+05.
    best.append(fixed.size() <= scientific.size() ? fixed : scientific);
    return best;
}

template <class T>
std::optional<T> PortableParse(std::string_view text) {
    // strtod takes blanks, a '+' and hexadecimal floats that from_chars does not.
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.front() == '\n' || text.front() == '\r' || text.find_first_of("xX") != text.npos) {
        return std::nullopt;
    }
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod does not clear errno on success, so an older ERANGE would pass for this call's.
    errno = 0;
    T value = 0;
    if constexpr (sizeof(T) == sizeof(float)) {
        value = std::strtof(copy.c_str(), &end);
    } else {
        value = std::strtod(copy.c_str(), &end);
    }
    // Out of range is an overflow or an underflow to zero; a subnormal result reads.
    if (end != copy.c_str() + copy.size() ||
        (errno == ERANGE && (std::isinf(value) || value == 0))) {
        return std::nullopt;
    }
    return value;
}

#ifndef __EMSCRIPTEN__
template <class T>
std::string Native(T value) {
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

template <class T>
std::optional<T> NativeParse(std::string_view text) {
    T value = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars is content with a leading number: "12px" reads as 12 and stops at the p. The
    // pointer check refuses such text.
    if (read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
#endif

}  // namespace

std::string NumberText::PortableShortest(float value) {
    // Nine significant digits are enough to tell any two floats apart; doubles need 17.
    return Portable(value, 9);
}

std::string NumberText::PortableShortest(double value) {
    return Portable(value, 17);
}

std::optional<float> NumberText::PortableParseFloat(std::string_view text) {
    return PortableParse<float>(text);
}

std::optional<double> NumberText::PortableParseDouble(std::string_view text) {
    return PortableParse<double>(text);
}

#ifndef __EMSCRIPTEN__
std::string NumberText::Shortest(float value) {
    return Native(value);
}
std::string NumberText::Shortest(double value) {
    return Native(value);
}
std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return NativeParse<float>(text);
}
std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return NativeParse<double>(text);
}
#else
std::string NumberText::Shortest(float value) {
    return PortableShortest(value);
}
std::string NumberText::Shortest(double value) {
    return PortableShortest(value);
}
std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return PortableParseFloat(text);
}
std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return PortableParseDouble(text);
}
#endif

}  // namespace platform
