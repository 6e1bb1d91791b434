/*
 * Starts a program with posix_spawn, collects its standard error through a pipe and waits for it
 * to end. Run goes in a fixed order: make the pipe, redirect, spawn, close the parent's write end,
 * read to the end, then reap. The small owner classes release the descriptors and file actions on
 * each early return.
 */
#include "platform/device/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// Closes a descriptor once, on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            // Marks it closed, so the destructor cannot close a number that has since been reused.
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// posix_spawn's file actions, destroyed on every way out.
class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool Ok() const { return ok_; }
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

}  // namespace

ChildProcess::Result ChildProcess::Run(const std::filesystem::path& program,
                                       const std::vector<std::string>& args) {
    Result result;
    std::array<int, 2> fds{-1, -1};
    // O_CLOEXEC makes both pipe ends vanish in the child at exec; the copy made onto standard
    // error lacks the flag and survives.
    if (::pipe2(fds.data(), O_CLOEXEC) != 0) {
        result.errors = std::string("no pipe: ") + std::strerror(errno);
        return result;
    }
    Descriptor readEnd(fds[0]);
    Descriptor writeEnd(fds[1]);
    SpawnActions actions;
    if (!actions.Ok() ||
        posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDERR_FILENO) != 0) {
        result.errors = "cannot set up the program's standard error";
        return result;
    }
    std::vector<std::string> argv0{program.string()};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of argv0, so argv0 must be complete before this loop and stay
    // unchanged until the spawn.
    for (std::string& arg : argv0) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The program is taken as a path, without a PATH search, and inherits this process's
    // environment. Failure comes back as the return value, not in errno.
    const int spawned =
        posix_spawn(&pid, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    // Must happen before reading: while the parent holds a write end, read never reports the end
    // of the data.
    writeEnd.Close();
    if (spawned != 0) {
        result.errors = program.string() + ": " + std::strerror(spawned);
        return result;
    }
    result.started = true;
    std::array<char, 4096> buffer{};
    // Reading comes before waitpid because a child that fills the pipe blocks until someone drains
    // it, and waiting first would then hang both. An interrupted read is retried; another error
    // ends the collection.
    for (;;) {
        const ssize_t n = ::read(readEnd.Get(), buffer.data(), buffer.size());
        if (n > 0) {
            result.errors.append(buffer.data(), static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            // The program ran but its status is lost, so started stays true with exit code -1.
            result.exitCode = -1;
            return result;
        }
    }
    // Exit status 3 gives 3; a program killed by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace platform
