/*
 * Appends analytics events as JSON lines to one size-limited file and crash-log entries as plain
 * lines to another, both in one folder. The folder check runs on a worker thread that leaves its
 * status in answer_ under mutex_; DeliverAnswers later takes it out and calls the waiting callback
 * on its own caller's thread. User properties stay in memory and are copied into the events logged
 * after them. A failed event write is caught and logged, while an exception from a crash-file
 * write reaches the caller.
 */
#include "platform/analytics/LocalAnalyticsService.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"

namespace platform {

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path folder)
    : LocalAnalyticsService(std::move(folder), Settings{}) {}

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path folder, Settings settings)
    : folder_(std::move(folder)),
      check_(settings.check ? std::move(settings.check) : Check(&CheckFolder)),
      events_(folder_ / EVENTS_FILE, settings.eventsLimit),
      crash_(folder_ / CRASH_FILE, settings.crashLimit) {}

LocalAnalyticsService::~LocalAnalyticsService() = default;

DependencyStatus LocalAnalyticsService::CheckFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error of create_directories is not read: this test is false both when the folder could
    // not be made and when a plain file sits at its path.
    if (!std::filesystem::is_directory(folder, ec)) {
        return DependencyStatus::Missing;
    }
    for (const char* name : {EVENTS_FILE, CRASH_FILE}) {
        // Append mode creates a missing file and leaves existing contents alone.
        std::ofstream probe(folder / name, std::ios::app);
        if (!probe) {
            return DependencyStatus::NoPermission;
        }
    }
    return DependencyStatus::Available;
}

void LocalAnalyticsService::CheckDependencies(DependencyAnswer onAnswer) {
    // An earlier check must end first, or its status could land after the reset below and pass for
    // the new answer.
    WaitForCheck();
    onAnswer_ = std::move(onAnswer);
    {
        std::lock_guard lock(mutex_);
        answer_.reset();
    }
    worker_ = WorkerThread([this] {
        DependencyStatus status = DependencyStatus::Other;
        try {
            status = check_(folder_);
        } catch (...) {
            // A check that fails is an answer too: not available.
        }
        std::lock_guard lock(mutex_);
        answer_ = status;
    });
}

void LocalAnalyticsService::WaitForCheck() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void LocalAnalyticsService::DeliverAnswers() {
    std::optional<DependencyStatus> answer;
    {
        std::lock_guard lock(mutex_);
        answer = std::exchange(answer_, std::nullopt);
    }
    if (answer && onAnswer_) {
        // Emptied before the call and called outside the lock, so the callback may start another
        // check and install a new callback.
        DependencyAnswer callback = std::exchange(onAnswer_, nullptr);
        callback(*answer);
    }
}

std::string LocalAnalyticsService::IsoTime(int64_t utcTicks) {
    const int64_t unixTicks = utcTicks - UtcClock::UNIX_EPOCH_TICKS;
    int64_t seconds = unixTicks / UtcClock::TICKS_PER_SECOND;
    int64_t rest = unixTicks % UtcClock::TICKS_PER_SECOND;
    // Division truncates towards zero, so a time before 1970 can leave a negative rest: -1 tick
    // gives 0 seconds and rest -1, which becomes second -1 with a rest one tick short of a full
    // second.
    if (rest < 0) {
        rest += UtcClock::TICKS_PER_SECOND;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(rest / 10'000));
    return text;
}

std::string LocalAnalyticsService::EventLine(
    int64_t utcTicks, const std::string& name, const std::vector<AnalyticsParameter>& parameters,
    const std::vector<std::pair<std::string, std::string>>& properties) {
    nlohmann::ordered_json line;
    line["time"] = IsoTime(utcTicks);
    line["name"] = name;
    // An array of pairs would say the same; an object reads better and keeps the order here.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name overwrites the earlier value but keeps its first place.
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    line["parameters"] = std::move(params);
    // Made an object up front, so that no properties gives {} instead of null.
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) {
        props[key] = value;
    }
    line["properties"] = std::move(props);
    // Texts from the game are not always valid UTF-8; replace rather than throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalyticsService::Write(RotatingFile& file, const std::string& line) {
    try {
        file.AppendLine(line);
        // Success ends the spell, so the next failure is logged again.
        writeFailed_ = false;
    } catch (const std::exception& e) {
        // Once per spell of failures: a full disk must not flood the log every frame.
        if (!writeFailed_) {
            Log::Warning(std::string("Analytics: ") + e.what());
        }
        writeFailed_ = true;
    }
}

void LocalAnalyticsService::LogEvent(const std::string& name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    Write(events_, EventLine(UtcClock::NowTicks(), name, parameters, properties_));
}

void LocalAnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    for (auto& [key, current] : properties_) {
        if (key == name) {
            current = value;
            return;
        }
    }
    properties_.emplace_back(name, value);
}

namespace {

// One entry per line, whatever the message holds.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void LocalAnalyticsService::CrashLog(const std::string& message) {
    crash_.AppendLine(IsoTime(UtcClock::NowTicks()) + " log " + OneLine(message));
}

// Each call adds a line and earlier values of the key are not touched, so its latest line holds
// the current value.
void LocalAnalyticsService::SetCrashKey(const std::string& key, const std::string& value) {
    crash_.AppendLine(IsoTime(UtcClock::NowTicks()) + " key " + OneLine(key) + "=" +
                      OneLine(value));
}

}  // namespace platform
