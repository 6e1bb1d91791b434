#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "platform/core/WorkerThread.h"

#include "platform/analytics/IAnalyticsService.h"
#include "platform/log/RotatingFile.h"

namespace platform {

// The desktop program's analytics: every event is one JSON line in EVENTS_FILE of the data
// folder ({"time", "name", "parameters" in order, "properties"}), crash-log lines and keys go
// to CRASH_FILE. Both files rotate at their size limit. The dependency check (can the folder
// take both files?) runs on a worker thread that the destructor joins; its answer waits for
// DeliverAnswers on the main thread.
class LocalAnalyticsService final : public IAnalyticsService {
public:
    static constexpr const char* EVENTS_FILE = "analytics.jsonl";
    static constexpr const char* CRASH_FILE = "crash.log";
    static constexpr uintmax_t EVENTS_LIMIT = 1024 * 1024;
    static constexpr uintmax_t CRASH_LIMIT = 256 * 1024;

    // Runs on the worker thread; must touch nothing but the folder.
    using Check = std::function<DependencyStatus(const std::filesystem::path& folder)>;

    struct Settings {
        uintmax_t eventsLimit = EVENTS_LIMIT;
        uintmax_t crashLimit = CRASH_LIMIT;
        Check check;  // empty: CheckFolder
    };

    explicit LocalAnalyticsService(std::filesystem::path folder);
    LocalAnalyticsService(std::filesystem::path folder, Settings settings);
    ~LocalAnalyticsService() override;
    LocalAnalyticsService(const LocalAnalyticsService&) = delete;
    LocalAnalyticsService& operator=(const LocalAnalyticsService&) = delete;

    void CheckDependencies(DependencyAnswer onAnswer) override;
    void DeliverAnswers() override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void CrashLog(const std::string& message) override;
    void SetCrashKey(const std::string& key, const std::string& value) override;

    // Blocks until a running check has finished; its answer still waits for DeliverAnswers.
    void WaitForCheck();

    // The default check: the folder exists (made when missing) and both files open for append.
    static DependencyStatus CheckFolder(const std::filesystem::path& folder);
    // One event as its line, without the newline; `utcTicks` is written as ISO-8601 UTC.
    static std::string EventLine(
        int64_t utcTicks, const std::string& name,
        const std::vector<AnalyticsParameter>& parameters,
        const std::vector<std::pair<std::string, std::string>>& properties);
    // "2024-03-20T19:00:00.000Z".
    static std::string IsoTime(int64_t utcTicks);

private:
    void Write(RotatingFile& file, const std::string& line);

    std::filesystem::path folder_;
    Check check_;
    RotatingFile events_;
    RotatingFile crash_;
    std::vector<std::pair<std::string, std::string>> properties_;
    bool writeFailed_ = false;

    DependencyAnswer onAnswer_;
    std::mutex mutex_;
    std::optional<DependencyStatus> answer_;  // guarded by mutex_
    // Last member: joined before anything it could touch goes away.
    WorkerThread worker_;
};

}  // namespace platform
