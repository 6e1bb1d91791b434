/*
 * Records events, properties, crash lines and crash keys in memory for reading back, and holds one
 * dependency callback until it can be answered. CheckDependencies only stores the callback;
 * DeliverAnswers calls it once both a callback and a scripted status are present.
 */
#include "platform/analytics/ScriptedAnalyticsService.h"

#include <stdexcept>

namespace platform {

void ScriptedAnalyticsService::CheckDependencies(DependencyAnswer onAnswer) {
    ++checksAsked_;
    pending_ = std::move(onAnswer);
}

void ScriptedAnalyticsService::DeliverAnswers() {
    if (pending_ && scripted_) {
        // Emptied before the call, so that a callback asking for another check keeps its new
        // request and no answer is delivered twice.
        DependencyAnswer callback = std::exchange(pending_, nullptr);
        callback(*scripted_);
    }
}

void ScriptedAnalyticsService::LogEvent(const std::string& name,
                                        const std::vector<AnalyticsParameter>& parameters) {
    events_.push_back({name, parameters});
}

void ScriptedAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    for (auto& [key, current] : properties_) {
        if (key == name) {
            // Overwrites in place, so a name has one entry; crash keys, by contrast, are appended
            // and keep repeats.
            current = value;
            return;
        }
    }
    properties_.emplace_back(name, value);
}

std::optional<std::string> ScriptedAnalyticsService::Property(const std::string& name) const {
    for (const auto& [key, value] : properties_) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

void ScriptedAnalyticsService::CrashLog(const std::string& message) {
    if (failCrashReports) {
        throw std::runtime_error("crash reporting is down");
    }
    crashLines_.push_back(message);
}

void ScriptedAnalyticsService::SetCrashKey(const std::string& key, const std::string& value) {
    if (failCrashReports) {
        throw std::runtime_error("crash reporting is down");
    }
    crashKeys_.emplace_back(key, value);
}

}  // namespace platform
