/*
 * Turns one analytics parameter into text, with std::visit choosing the format by the stored type.
 */
#include "platform/analytics/AnalyticsParameter.h"

namespace platform {

std::string AnalyticsParameter::ToString() const {
    struct ValueText {
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // std::to_string writes six decimals: 0.5 gives 0.500000.
        std::string operator()(double v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    };
    return name + "=" + std::visit(ValueText{}, value);
}

}  // namespace platform
