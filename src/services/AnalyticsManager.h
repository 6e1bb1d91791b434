#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "services/AnalyticsParameter.h"

// The gateway to analytics: events are queued from anywhere and sent one per frame once the
// service is ready. The local service writes each event to the log.
class AnalyticsManager : public Corvane::Singleton<AnalyticsManager> {
public:
    static constexpr const char* PROPERTY_MAX_LEVEL = "ml";

    using Event = std::pair<std::string, std::vector<AnalyticsParameter>>;

    bool ServicesInitialized() const { return servicesInitialized; }

    // Dropped while no ready manager exists.
    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters);
    static void SetMaxLevel(int maxLevel);
    static void Log(const std::string& message);
    static void SetCrashCustomKey(const std::string& key, const std::string& value);
    static AnalyticsParameter BoolParameter(const std::string& parameterName, bool parameterValue);
    void InitializeServices() { servicesInitialized = true; }

    // The user property "ml" as last set, or empty.
    static const std::string& MaxLevelProperty() { return maxLevelProperty; }
    // Events waiting to be sent.
    static const std::deque<Event>& Queue() { return logQueue; }
    // The text line the local service writes for an event.
    static std::string Describe(const Event& event);

    void OnStart() override;
    void OnUpdate() override;

private:
    bool servicesInitialized = false;
    static inline bool started = false;
    static inline std::deque<Event> logQueue;
    static inline std::string maxLevelProperty;
};
