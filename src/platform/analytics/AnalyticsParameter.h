#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// A named value of an analytics event: an integer, a double or a text.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}

    bool operator==(const AnalyticsParameter&) const = default;
    // "name=value", texts in quotes.
    std::string ToString() const;
};

}  // namespace platform
