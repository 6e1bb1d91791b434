#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/IAnalyticsService.h"

namespace platform {

// An analytics service that keeps everything in memory and answers the dependency check as
// scripted: at the next DeliverAnswers, or only once Answer() is called. The engine uses one
// (answering Available) until the program installs its own; tests read what was sent.
class ScriptedAnalyticsService final : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
        bool operator==(const Event&) const = default;
    };

    // `answer` none: the check stays open until Answer().
    explicit ScriptedAnalyticsService(
        std::optional<DependencyStatus> answer = DependencyStatus::Available)
        : scripted_(answer) {}

    void CheckDependencies(DependencyAnswer onAnswer) override;
    void DeliverAnswers() override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void CrashLog(const std::string& message) override;
    void SetCrashKey(const std::string& key, const std::string& value) override;

    // The open check's answer, delivered at the next DeliverAnswers.
    void Answer(DependencyStatus status) { scripted_ = status; }
    int ChecksAsked() const { return checksAsked_; }
    // When set, the crash-reporting calls throw, as a broken SDK might.
    bool failCrashReports = false;

    const std::vector<Event>& Events() const { return events_; }
    std::optional<std::string> Property(const std::string& name) const;
    const std::vector<std::string>& CrashLines() const { return crashLines_; }
    const std::vector<std::pair<std::string, std::string>>& CrashKeys() const { return crashKeys_; }

private:
    std::optional<DependencyStatus> scripted_;
    DependencyAnswer pending_;
    int checksAsked_ = 0;
    std::vector<Event> events_;
    std::vector<std::pair<std::string, std::string>> properties_;
    std::vector<std::string> crashLines_;
    std::vector<std::pair<std::string, std::string>> crashKeys_;
};

}  // namespace platform
