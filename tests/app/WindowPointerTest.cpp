// The real program in a real X window: a click sent by xdotool reaches the game's pointer
// at the position it was sent to.
#include <gtest/gtest.h>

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

#include "support/GameProcess.h"

namespace {

using testsupport::GameProcess;
using testsupport::Shell;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(WindowPointerTest, XdotoolClickReachesThePointerAtItsPosition) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    auto dir = std::filesystem::temp_directory_path() / ("ma-window-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    GameProcess game(
        {"--window", "540x960", "--frames", "100000", "--trace-input", "--data-dir", dir.string()});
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
