#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"
#include "platform/analytics/DependencyStatus.h"

namespace platform {

// The analytics and crash-reporting service as the game uses it. A phone build fills it with
// the vendor's SDK; the desktop program writes to the data folder (LocalAnalyticsService);
// tests script it (ScriptedAnalyticsService). Everything is called on the main thread.
class IAnalyticsService {
public:
    using DependencyAnswer = std::function<void(DependencyStatus)>;

    virtual ~IAnalyticsService() = default;

    // Starts checking (and where it can, fixing) what the service needs. The check may run in
    // the background; `onAnswer` runs once, on the main thread, inside a later
    // DeliverAnswers(), never inside this call.
    virtual void CheckDependencies(DependencyAnswer onAnswer) = 0;
    // Main thread, once per frame: runs the answers that background work has ready.
    virtual void DeliverAnswers() = 0;

    // One event; the parameters keep their order.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
    // A property of the player sent along with every later event.
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    // Crash reporting: a line of the log sent with the next crash report, and a key shown
    // beside it. They may throw; the caller decides whether that matters.
    virtual void CrashLog(const std::string& message) = 0;
    virtual void SetCrashKey(const std::string& key, const std::string& value) = 0;
};

}  // namespace platform
