#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The easing curves of tweens. Names as written here are also what SetEase(name) accepts.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for linear progress `t` (clamped to [0, 1]). Every curve gives 0 at 0 and
// 1 at 1; back and elastic curves overshoot in between.
double EaseValue(Ease ease, double t);

std::string_view EaseName(Ease ease);
// The ease of that exact name ("OutQuad"), or none.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace platform
