#pragma once

// The real merge-arena program in an X window, for window tests driven by xdotool.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Runs a shell command and returns what it printed.
inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p) != nullptr) {
            out += buf;
        }
        pclose(p);
    }
    return out;
}

// The game with the given arguments, on the X display (leak checks off, as for every GL
// program). Ended with SIGTERM, which SDL turns into a window close, when it goes.
class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> arguments) {
        std::string exe = MA_BINARY_DIR "/merge-arena";
        arguments.insert(arguments.begin(), exe);
        std::vector<char*> argv;
        for (auto& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            std::string v = *e;
            if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("ASAN_OPTIONS=", 0) != 0) {
                env.push_back(v);
            }
        }
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (auto& v : env) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
    }
    ~GameProcess() { Stop(); }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit code (128 + signal when it was killed); -1 when it was not running.
    int Stop() {
        if (pid_ <= 0) {
            return -1;
        }
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
};

}  // namespace testsupport
