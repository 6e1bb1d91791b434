#include "services/AnalyticsManager.h"

#include "platform/log/Log.h"

void AnalyticsManager::LogEvent(const std::string& name,
                                std::vector<AnalyticsParameter> parameters) {
    platform::Ref<AnalyticsManager> manager = I();
    if (!manager || !manager->ServicesInitialized()) {
        return;
    }
    logQueue.emplace_back(name, std::move(parameters));
}

void AnalyticsManager::SetMaxLevel(int maxLevel) {
    maxLevelProperty = std::to_string(maxLevel);
    platform::Log::Info(std::string("[Analytics] property ") + PROPERTY_MAX_LEVEL + "=" +
                        maxLevelProperty);
}

void AnalyticsManager::Log(const std::string& message) {
    platform::Ref<AnalyticsManager> manager = I();
    if (manager && manager->ServicesInitialized()) {
        platform::Log::Info("[Analytics] " + message);
    }
}

void AnalyticsManager::SetCrashCustomKey(const std::string& key, const std::string& value) {
    platform::Ref<AnalyticsManager> manager = I();
    if (manager && manager->ServicesInitialized()) {
        platform::Log::Info("[Analytics] key " + key + "=" + value);
    }
}

AnalyticsParameter AnalyticsManager::BoolParameter(const std::string& parameterName,
                                                   bool parameterValue) {
    return AnalyticsParameter(parameterName, int64_t{parameterValue ? 1 : 0});
}

std::string AnalyticsManager::Describe(const Event& event) {
    std::string line = "[Analytics] " + event.first;
    for (const AnalyticsParameter& p : event.second) {
        // Appended in steps: g++ 12 at -O3 warns falsely on "literal" + string here.
        line += ' ';
        line += p.ToString();
    }
    return line;
}

void AnalyticsManager::OnStart() {
    // The services start once per run; a manager of a reloaded scene finds them running.
    if (started) {
        platform::Log::Warning("AnalyticsManager was already started");
    }
    started = true;
    // The local service has no dependencies to resolve.
    InitializeServices();
}

void AnalyticsManager::OnUpdate() {
    if (!servicesInitialized || logQueue.empty()) {
        return;
    }
    Event event = std::move(logQueue.front());
    logQueue.pop_front();
    platform::Log::Info(Describe(event));
}
