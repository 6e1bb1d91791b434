/*
 * Queues analytics events and passes them to the engine's analytics service, one per update, once
 * its dependencies are confirmed. OnStart requests that check once per run; the answer is kept in
 * RunState, which outlasts a single manager, and handed to the current manager, which then
 * initialises its services. Events are added at the back and taken from the front, so they leave
 * in the order they came.
 */
#include "services/AnalyticsManager.h"

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

AnalyticsManager::RunState& AnalyticsManager::Run() {
    return platform::Engine::Current().System<RunState>();
}

platform::IAnalyticsService& AnalyticsManager::Service() {
    return platform::Engine::Current().System<platform::AnalyticsSystem>().Service();
}

void AnalyticsManager::LogEvent(const std::string& name,
                                std::vector<AnalyticsParameter> parameters) {
    platform::Ref<AnalyticsManager> manager = I();
    // Events sent before the services are initialised are dropped, not held for later.
    if (!manager || !manager->ServicesInitialized()) {
        return;
    }
    Run().logQueue.emplace_back(name, std::move(parameters));
}

void AnalyticsManager::SetMaxLevel(int maxLevel) {
    Service().SetUserProperty(PROPERTY_MAX_LEVEL, std::to_string(maxLevel));
}

void AnalyticsManager::Log(const std::string& message) {
    platform::Ref<AnalyticsManager> manager = I();
    if (!manager || !manager->ServicesInitialized()) {
        return;
    }
    // Written outside the try, so the message reaches the log even when the crash service throws.
    platform::Log::Info("[Analytics] " + message);
    try {
        Service().CrashLog(message);
    } catch (...) {
        // Crash reporting must never take the game down with it.
    }
}

void AnalyticsManager::SetCrashCustomKey(const std::string& key, const std::string& value) {
    platform::Ref<AnalyticsManager> manager = I();
    if (!manager || !manager->ServicesInitialized()) {
        return;
    }
    try {
        Service().SetCrashKey(key, value);
    } catch (...) {
        // As in Log.
    }
}

AnalyticsParameter AnalyticsManager::BoolParameter(const std::string& parameterName,
                                                   bool parameterValue) {
    return AnalyticsParameter(parameterName, int64_t{parameterValue ? 1 : 0});
}

void AnalyticsManager::OnDependencyAnswer(platform::DependencyStatus status) {
    // Stored even when no manager exists, so that one started later can pick it up in OnStart.
    Run().answer = status;
    if (status != platform::DependencyStatus::Available) {
        platform::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                             std::string(platform::DependencyStatusName(status)));
    }
    if (platform::Ref<AnalyticsManager> manager = I()) {
        manager->ApplyAnswer(status);
    }
}

void AnalyticsManager::ApplyAnswer(platform::DependencyStatus status) {
    dependencyStatus = status;
    if (status == platform::DependencyStatus::Available) {
        InitializeServices();
    }
}

void AnalyticsManager::OnStart() {
    RunState& run = Run();
    if (run.started) {
        // A manager of a game scene loaded again: the service is already running, so take
        // its answer (or wait for it) instead of refusing, which would drop every later event.
        platform::Log::Warning("AnalyticsManager was already started");
        // With no answer yet there is nothing to apply; OnDependencyAnswer will reach this manager
        // through I() when it comes.
        if (run.answer) {
            ApplyAnswer(*run.answer);
        }
        return;
    }
    run.started = true;
    // The handler is static and bound to no instance, so the answer still arrives if this manager
    // is gone by then.
    Service().CheckDependencies(&AnalyticsManager::OnDependencyAnswer);
}

void AnalyticsManager::OnUpdate() {
    RunState& run = Run();
    if (!servicesInitialized || run.logQueue.empty()) {
        return;
    }
    // Moved out before pop_front destroys the element. Three queued events take three updates to
    // send.
    Event event = std::move(run.logQueue.front());
    run.logQueue.pop_front();
    Service().LogEvent(event.first, event.second);
}
