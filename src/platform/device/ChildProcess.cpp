#include "platform/device/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

// Only glibc with _GNU_SOURCE declares it in unistd.h; POSIX has the program declare it.
extern char** environ;  // NOLINT(readability-redundant-declaration)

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

// One of posix_spawn's set-up objects, destroyed on every way out.
template <class T, int (*Init)(T*), int (*Destroy)(T*)>
class SpawnObject {
public:
    SpawnObject() { ok_ = Init(&object_) == 0; }
    ~SpawnObject() {
        if (ok_) {
            Destroy(&object_);
        }
    }
    SpawnObject(const SpawnObject&) = delete;
    SpawnObject& operator=(const SpawnObject&) = delete;
    bool Ok() const { return ok_; }
    T* Get() { return &object_; }

private:
    T object_{};
    bool ok_ = false;
};

using SpawnActions = SpawnObject<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                 posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnObject<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// Reads what is there now without waiting: up to `limit` bytes kept in `result.errors`, the
// rest counted. False at the end of the pipe.
bool ReadAvailable(int fd, ChildProcess::Result& result, size_t limit) {
    std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) {
            const size_t room = limit - std::min(limit, result.errors.size());
            const size_t kept = std::min(room, static_cast<size_t>(n));
            result.errors.append(buffer.data(), kept);
            result.droppedErrors += static_cast<size_t>(n) - kept;
        } else if (n == 0) {
            return false;
        } else if (errno == EINTR) {
            continue;
        } else {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

}  // namespace

ChildProcess::Result ChildProcess::Run(const std::filesystem::path& program,
                                       const std::vector<std::string>& args, const Limits& limits) {
    using Clock = std::chrono::steady_clock;
    Result result;
    std::array<int, 2> fds{-1, -1};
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
    SpawnAttributes attributes;
    if (!attributes.Ok() ||
        posix_spawnattr_setflags(attributes.Get(), POSIX_SPAWN_SETPGROUP) != 0 ||
        posix_spawnattr_setpgroup(attributes.Get(), 0) != 0) {
        result.errors = "cannot set up the program's process group";
        return result;
    }
    std::vector<std::string> argv0{program.string()};
    argv0.insert(argv0.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(argv0.size() + 1);
    for (std::string& arg : argv0) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
    writeEnd.Close();
    if (spawned != 0) {
        result.errors = program.string() + ": " + std::strerror(spawned);
        return result;
    }
    result.started = true;
    ::fcntl(readEnd.Get(), F_SETFL, ::fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);
    const Clock::time_point deadline = Clock::now() + limits.deadline;
    bool open = true;
    for (;;) {
        // Exited (left unreaped, so that its process group id stays its own until the kill
        // below): whatever it left behind holding the pipe is not waited for.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid) {
            if (open) {
                ReadAvailable(readEnd.Get(), result, limits.maxErrors);
            }
            break;
        }
        if (limits.stop && limits.stop()) {
            result.stopped = true;
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            break;
        }
        // Short waits: the exit and the stop request are looked at between them.
        const int wait = static_cast<int>(std::min<int64_t>(left.count(), 50));
        if (open) {
            pollfd poll{readEnd.Get(), POLLIN, 0};
            if (::poll(&poll, 1, wait) > 0) {
                open = ReadAvailable(readEnd.Get(), result, limits.maxErrors);
            }
        } else {
            ::poll(nullptr, 0, wait);
        }
    }
    // The whole group: the program if it still runs, and anything it started.
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.exitCode = -1;
            return result;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace platform
