// The real program in a real X window: a click sent by xdotool reaches the game's pointer
// at the position it was sent to.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string Shell(const std::string& command) {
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

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game process, ended with SIGTERM (which SDL turns into a window close) when it goes.
class GameProcess {
public:
    explicit GameProcess(const std::filesystem::path& dataDir) {
        std::string exe = MA_BINARY_DIR "/merge-arena";
        std::vector<std::string> args{exe,      "--window",      "540x960",    "--frames",
                                      "100000", "--trace-input", "--data-dir", dataDir.string()};
        std::vector<char*> argv;
        for (auto& a : args) {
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
    pid_t Pid() const { return pid_; }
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

}  // namespace

TEST(WindowPointerTest, XdotoolClickReachesThePointerAtItsPosition) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    auto dir = std::filesystem::temp_directory_path() / ("ma-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    GameProcess game(dir);
    ASSERT_GT(game.Pid(), 0);

    std::string id = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " +
                         std::to_string(game.Pid()) + " 2>/dev/null | head -n 1");
    ASSERT_FALSE(id.empty()) << "the game window did not appear";
    id.erase(id.find_last_not_of(" \n") + 1);

    // Click until the log shows it: the first clicks may land before the window maps.
    std::string log;
    bool seen = false;
    for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
        Shell("xdotool mousemove --window " + id + " 123 456 click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        log = ReadFile(dir / "merge-arena.log");
        seen = log.find("Pointer down at (123, 456)") != std::string::npos &&
               log.find("Pointer up at (123, 456)") != std::string::npos;
    }
    EXPECT_TRUE(seen) << log;
    EXPECT_EQ(game.Stop(), 0) << "closing the window ends the program cleanly";
    std::filesystem::remove_all(dir);
}
