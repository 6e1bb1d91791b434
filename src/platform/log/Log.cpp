/*
 * Sends log lines to stderr and to the registered sinks, and provides two sinks: one that keeps
 * lines in memory and one that appends them to a rotating file. The level helpers funnel into
 * Log::Write, which holds one mutex while it writes to stderr and calls the sinks in registration
 * order. The same mutex guards the sink list and the stderr settings. Both sinks register in their
 * constructor and unregister in their destructor.
 */
#include "platform/log/Log.h"

#include "platform/log/OwnFile.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>

namespace platform {
namespace {

// The log may be written from the HTTP worker, so sinks are guarded.
struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    LogLevel stderrLevel = LogLevel::Information;
    bool stderrEnabled = true;
};

LogState& State() {
    // Built on first use, so a message logged during static initialization already finds a working
    // state.
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Information, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Held across the sink calls, so lines from two threads do not mix. The mutex is not
    // recursive: a sink must not log, add or remove sinks from inside its own Write.
    std::lock_guard lock(s.mutex);
    // The level threshold applies to stderr alone; sinks receive lines of any level.
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    for (LogSink* sink : s.sinks) {
        sink->Write(level, message);
    }
}

void Log::AddSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Waiting for the mutex also waits out a Write in progress, so once this returns the sink can
    // be destroyed. A sink that was added twice is removed entirely.
    std::erase(s.sinks, sink);
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    lines_.push_back({level, std::string(message)});
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.message == message; });
}

size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.message.find(fragment) != std::string::npos;
    }));
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const Line& l) { return l.level == level; }));
}

LogFile::LogFile(const std::string& path, uintmax_t limit) : file_(path, limit) {
    // Must come before Open, which would follow a link and append to its target.
    OwnFile::ReplaceLink(path);
    try {
        file_.Open();
        open_ = true;
        // Registered after the open succeeds, so a log that cannot be opened gets no lines and has
        // nothing to unregister.
        Log::AddSink(this);
    } catch (const std::exception&) {
        open_ = false;
    }
}

LogFile::~LogFile() {
    if (open_) {
        Log::RemoveSink(this);
    }
}

void LogFile::Write(LogLevel level, std::string_view message) {
    std::string line = "[";
    line.append(LogLevelName(level));
    line.append("] ");
    line.append(message);
    try {
        file_.AppendLine(line);
    } catch (const std::exception&) {
        // A full disk or a removed folder: the line is lost, the game goes on.
    }
}

}  // namespace platform
