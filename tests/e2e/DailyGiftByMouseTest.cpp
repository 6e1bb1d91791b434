// The real program in an X window: a player on level 4 who never took a daily gift opens the
// calendar from its HUD icon and takes the gift with the mouse; the save then holds the new unit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "framework/LocalData.h"
#include "platform/device/Device.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"
#include "support/GameProcess.h"
#include "support/Records.h"

namespace {

using testsupport::GameProcess;
using testsupport::Shell;

constexpr const char* WINDOW = "540x960";

void UseFolder(const std::filesystem::path& dataDir) {
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    platform::Device::SetDataFolder(dataDir);
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
}

std::shared_ptr<UserData> Saved(const std::filesystem::path& dataDir) {
    UseFolder(dataDir);
    std::shared_ptr<UserData> data = UserData::Load();
    platform::KeyValueStore::CloseShared();
    return data;
}

// The centre of an element in window pixels, from the UI dump of a headless run of the same
// save and window size with the calendar opened by a scripted click.
glm::ivec2 CentreOf(const nlohmann::json& dump, const std::string& suffix) {
    float scale = 540.0f / dump["canvas"][0].get<float>();
    for (const nlohmann::json& e : dump["elements"]) {
        std::string path = e["path"];
        if (e["active"].get<bool>() && path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const nlohmann::json& r = e["rect"];
            return {static_cast<int>((r[0].get<float>() + r[2].get<float>() / 2) * scale),
                    static_cast<int>((r[1].get<float>() + r[3].get<float>() / 2) * scale)};
        }
    }
    ADD_FAILURE() << "no active element " << suffix << " in the dump";
    return {0, 0};
}

bool LogHas(const std::filesystem::path& dataDir, const std::string& line) {
    std::ifstream log(dataDir / "merge-arena.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str().find(line) != std::string::npos;
}

int Presses(const std::filesystem::path& dataDir) {
    std::ifstream log(dataDir / "merge-arena.log");
    std::string line;
    int count = 0;
    while (std::getline(log, line)) {
        count += line.find("Pointer down at") != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(DailyGiftByMouseTest, APlayerOnLevelFourTakesTheFirstGiftWithTheMouse) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    auto root = std::filesystem::temp_directory_path() / ("ma-daily-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    auto dir = root / "window";
    auto probe = root / "probe";
    std::filesystem::create_directories(dir);
    std::filesystem::create_directories(probe);
    for (const auto& folder : {dir, probe}) {
        UseFolder(folder);
        testsupport::Saved(3, 0, {testsupport::Unit(MonsterType::Ranged, 1, 0, 2)}).Save();
        platform::KeyValueStore::CloseShared();
    }

    std::ofstream(root / "open.json") << R"([{"frame": 120, "click": "dailyRewardGroup/button"}])";
    Shell("ASAN_OPTIONS=detect_leaks=0 " MA_BINARY_DIR "/merge-arena --headless --window " +
          std::string(WINDOW) + " --frames 180 --assets " MA_ASSETS_DIR " --data-dir " +
          probe.string() + " --input-script " + (root / "open.json").string() + " --dump-ui " +
          (root / "ui.json").string() + " > /dev/null 2>&1");
    std::ifstream dumpFile(root / "ui.json");
    ASSERT_TRUE(dumpFile) << "the headless run wrote no UI dump";
    nlohmann::json dump = nlohmann::json::parse(dumpFile);
    glm::ivec2 icon = CentreOf(dump, "dailyRewardGroup/button");
    glm::ivec2 claim = CentreOf(dump, "DailyReward/claimButtons/claimButton");
    ASSERT_FALSE(HasFailure());

    GameProcess game({"--window", WINDOW, "--frames", "100000", "--data-dir", dir.string(),
                      "--assets", MA_ASSETS_DIR, "--trace-input"});
    ASSERT_GT(game.Pid(), 0);
    std::string id = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " +
                           std::to_string(game.Pid()) + " 2>/dev/null | head -n 1");
    ASSERT_FALSE(id.empty()) << "the game window did not appear";
    id.erase(id.find_last_not_of(" \n") + 1);
    // The left slot of the test display; the other window tests stand at 700 and 1300.
    Shell("xdotool windowmove --sync " + id + " 0 0");
    auto clickAt = [&id](glm::ivec2 p) {
        Shell("xdotool mousemove --window " + id + " " + std::to_string(p.x) + " " +
              std::to_string(p.y) + " sleep 0.1 click 1");
    };

    // The loading screen comes first: wait until the game scene's services have started and
    // its level has had a moment to stand up (longer on a busy machine).
    for (int poll = 0; poll < 300 && !LogHas(dir, "NotificationManager Initialized"); ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(LogHas(dir, "NotificationManager Initialized")) << "the game scene never came";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The first clicks may come before the game takes them: click the icon until a press is
    // logged.
    for (int attempt = 0; attempt < 10 && Presses(dir) == 0; ++attempt) {
        clickAt(icon);
        for (int poll = 0; poll < 20 && Presses(dir) == 0; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_GT(Presses(dir), 0) << "no click reached the game";
    // The calendar slides in for 0.3 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::shared_ptr<UserData> saved = Saved(dir);
    for (int attempt = 0; attempt < 5 && saved->units.size() < 2; ++attempt) {
        clickAt(claim);
        for (int poll = 0; poll < 20 && saved->units.size() < 2; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            saved = Saved(dir);
        }
    }
    ASSERT_EQ(saved->units.size(), 2u) << "no gift was saved";
    EXPECT_EQ(saved->units[1].type, MonsterType::Melee);
    EXPECT_EQ(saved->units[1].level, 0);
    EXPECT_EQ(saved->dailyRewardIndex, 1);
    EXPECT_NE(saved->claimDailyRewardTime, 0);
    EXPECT_EQ(game.Stop(), 0);
    std::filesystem::remove_all(root);
}

}  // namespace
