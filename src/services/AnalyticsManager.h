#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "platform/analytics/DependencyStatus.h"
#include "platform/core/EngineSystem.h"
#include "services/AnalyticsParameter.h"

namespace platform {
class IAnalyticsService;
}

// The game's one gateway to analytics and crash reporting. It starts the service once per
// run; events are accepted only once the service said it is ready (earlier ones are dropped)
// and leave from a queue, one per frame. The user property "ml" is set at once, ready or not.
class AnalyticsManager : public Corvane::Singleton<AnalyticsManager> {
public:
    static constexpr const char* PROPERTY_MAX_LEVEL = "ml";

    using Event = std::pair<std::string, std::vector<AnalyticsParameter>>;

    bool ServicesInitialized() const { return servicesInitialized; }
    // The last answer of the dependency check.
    platform::DependencyStatus LastDependencyStatus() const { return dependencyStatus; }

    // Queued when the manager is ready, else dropped.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    static void SetMaxLevel(int maxLevel);
    // Debug log and crash-report log; only when ready; failures of the service are ignored.
    static void Log(const std::string& message);
    static void SetCrashCustomKey(const std::string& key, const std::string& value);
    static AnalyticsParameter BoolParameter(const std::string& parameterName, bool parameterValue);
    void InitializeServices() { servicesInitialized = true; }

    // Events waiting to be sent.
    static const std::deque<Event>& Queue() { return Run().logQueue; }

    void OnStart() override;
    void OnUpdate() override;

private:
    // What lives for the whole run rather than with one manager: one per engine, so a game
    // scene loaded again finds the service already started.
    struct RunState : platform::EngineSystem {
        explicit RunState(platform::Engine& /*engine*/) {}
        bool started = false;
        std::deque<Event> logQueue;
        std::optional<platform::DependencyStatus> answer;
    };

    static RunState& Run();
    static platform::IAnalyticsService& Service();
    static void OnDependencyAnswer(platform::DependencyStatus status);
    void ApplyAnswer(platform::DependencyStatus status);

    bool servicesInitialized = false;
    platform::DependencyStatus dependencyStatus = platform::DependencyStatus::Other;
};
