/*
 * Computes eased progress from linear progress with closed formulas, and maps eases to names and
 * back. EaseValue clamps its input, returns the ends directly and then picks a formula; the power
 * and bounce families share the helpers above it. Names and enum are tied by position alone: a
 * name's index in NAMES is the enum's value. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr double PI = std::numbers::pi;
constexpr double BACK = 1.70158;
constexpr double BACK_IN_OUT = BACK * 1.525;

// Four pieces of one parabola, each after the first shifted and raised so that neighbours meet at
// 1. At t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives 7.5625 * (0.5/2.75)^2
// + 0.75 = 0.25 + 0.75 = 1.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

double InPower(double t, int power) {
    return std::pow(t, power);
}

double OutPower(double t, int power) {
    return 1.0 - std::pow(1.0 - t, power);
}

// The factor 2^(power-1) makes the halves meet at 0.5: for power 2, 2 * 0.25 = 0.5 from the left
// and 1 - 1/2 = 0.5 from the right.
double InOutPower(double t, int power) {
    return t < 0.5 ? std::pow(2.0, power - 1) * std::pow(t, power)
                   : 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// Must keep the order of the Ease enum, since EaseName and EaseFromName cast between index and
// value.
constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
    "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
    "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
    "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
    "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
    "InOutBounce",
};

}  // namespace

double EaseValue(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (t == 0.0 || t == 1.0) {
        return t;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * PI / 2.0);
        case Ease::OutSine:
            return std::sin(t * PI / 2.0);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        // The formula alone would give 2^-10, about 0.001, at t = 0; the early return above
        // supplies the exact 0.
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        // The negative square term wins early, so the curve first dips below 0: at t = 0.5 it is
        // 0.338 - 0.425, about -0.088.
        case Ease::InBack:
            return (BACK + 1.0) * t * t * t - BACK * t * t;
        case Ease::OutBack: {
            double u = t - 1.0;
            return 1.0 + (BACK + 1.0) * u * u * u + BACK * u * u;
        }
        case Ease::InOutBack: {
            double u = 2.0 * t;
            if (t < 0.5) {
                return u * u * ((BACK_IN_OUT + 1.0) * u - BACK_IN_OUT) / 2.0;
            }
            // Measured from the end now, so u runs from -1 to 0; at u = -1 the result is (-1 + 2)
            // / 2 = 0.5, where the first half ended.
            u -= 2.0;
            return (u * u * ((BACK_IN_OUT + 1.0) * u + BACK_IN_OUT) + 2.0) / 2.0;
        }
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) *
                   std::sin((10.0 * t - 10.75) * (2.0 * PI / 3.0));
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * PI / 3.0)) + 1.0;
        case Ease::InOutElastic: {
            double s = std::sin((20.0 * t - 11.125) * (2.0 * PI / 4.5));
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0
                           : std::pow(2.0, -20.0 * t + 10.0) * s / 2.0 + 1.0;
        }
        // OutBounce turned about the centre, in time and in value.
        case Ease::InBounce:
            return 1.0 - OutBounce(1.0 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                           : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached by a value outside the enum, which then eases as Linear, matching the name EaseName
    // gives it.
    return t;
}

std::string_view EaseName(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < NAMES.size() ? NAMES[index] : std::string_view("Linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

}  // namespace platform
