#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/RotatingFile.h"

namespace platform {

enum class LogLevel { Information = 0, Warning = 1, Error = 2 };

std::string_view LogLevelName(LogLevel level);

// A destination for log lines. Sinks are registered with Log and must outlive their
// registration; LogCapture and LogFile unregister themselves.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine's log. Process-wide because messages come from static class members and from
// before any Engine exists. Lines go to stderr (unless muted) and to every registered sink.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lowest level written to stderr; tests raise it to keep their output readable.
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
};

// Collects every line written while it lives; tests assert exact messages with it.
class LogCapture final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
        bool operator==(const Line&) const = default;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view message) const;
    // Lines whose text contains the fragment, any level.
    size_t Count(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

// Appends every line to a file (the log in the data folder), rotated as the analytics files
// are: past `limit` bytes the file moves to "<name>.1", so the log never fills the disk.
// A line that cannot be written is dropped: logging never stops the game.
class LogFile final : public LogSink {
public:
    static constexpr uintmax_t LIMIT = 1024 * 1024;

    explicit LogFile(const std::string& path, uintmax_t limit = LIMIT);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool IsOpen() const { return open_; }
    void Write(LogLevel level, std::string_view message) override;

private:
    RotatingFile file_;
    bool open_ = false;
};

}  // namespace platform
