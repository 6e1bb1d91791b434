// The real program in an X window: xdotool buys a second melee unit and drags it onto the first;
// the save in the program's data folder then holds one merged unit.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "battle/Cell.h"
#include "battle/FixWidthCamera.h"
#include "framework/LocalData.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"
#include "support/GameProcess.h"

namespace {

constexpr glm::ivec2 WINDOW{540, 960};

using testsupport::GameProcess;
using testsupport::Shell;

// Where the pointer must press to pick up the unit on `cell`: the game's camera, whose field of
// view the level flow fits to the window, and the drag's 0.3 shift towards the player.
glm::ivec2 ScreenOf(glm::ivec2 cell) {
    platform::HeadlessDriver driver;
    driver.engine().SetScreenSize(WINDOW);
    driver.engine().CreateScene("probe");
    platform::SceneObject& o = driver.engine().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.transform().SetPosition({0.0f, 10.5f, -6.0f});
    o.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& camera = o.AddComponent<platform::Camera>();
    camera.fieldOfView = FixWidthCamera::VerticalFovFor(static_cast<float>(WINDOW.x) / WINDOW.y);
    glm::vec3 s = camera.WorldToScreenPoint(Cell::ToRealPos(cell) + glm::vec3(0, 0, 0.3f)).value();
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

std::vector<MonsterIngameData> SavedArmy(const std::filesystem::path& dataDir) {
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    platform::Device::SetDataFolder(dataDir);
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    std::vector<MonsterIngameData> units = UserData::Load()->units;
    platform::KeyValueStore::CloseShared();
    return units;
}

TEST(MergeByDragTest, DraggingABoughtUnitOntoItsTwinMergesThem) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    auto dir = std::filesystem::temp_directory_path() / ("ma-merge-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The developer tools give the F keys that buy.
    GameProcess game({"--window", "540x960", "--frames", "100000", "--data-dir", dir.string(),
                      "--assets", MA_ASSETS_DIR, "--developer"});
    ASSERT_GT(game.Pid(), 0);
    std::string id = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " +
                           std::to_string(game.Pid()) + " 2>/dev/null | head -n 1");
    ASSERT_FALSE(id.empty()) << "the game window did not appear";
    id.erase(id.find_last_not_of(" \n") + 1);

    // Clear of other windows tests may open at the origin of the same display.
    Shell("xdotool windowmove --sync " + id + " 700 0");
    // First launch: one melee unit on (0, 2). F3 buys the second on (-2, 2).
    std::vector<MonsterIngameData> army;
    // The first keys may come before the window takes them; a key is sent again only after a
    // long wait, so the save holds exactly one purchase.
    for (int attempt = 0; attempt < 10 && army.size() < 2; ++attempt) {
        Shell("xdotool key --window " + id + " F3");
        for (int poll = 0; poll < 30 && army.size() < 2; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            army = SavedArmy(dir);
        }
    }
    ASSERT_EQ(army.size(), 2u) << "the purchase did not arrive";
    ASSERT_EQ(glm::ivec2(army[1].xzPos), glm::ivec2(-2, 2));
    // The first level's tutorial unlocks dragging once a ranged unit is bought too.
    for (int attempt = 0; attempt < 10 && army.size() < 3; ++attempt) {
        Shell("xdotool key --window " + id + " F4");
        for (int poll = 0; poll < 30 && army.size() < 3; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            army = SavedArmy(dir);
        }
    }
    ASSERT_EQ(army.size(), 3u) << "the ranged purchase did not arrive";

    auto at = [&id](glm::ivec2 p) {
        return " mousemove --window " + id + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    };
    // Another window test on the same display may move the pointer meanwhile: drag again from
    // wherever the units were saved until the merge is in the save.
    for (int attempt = 0; attempt < 8 && army.size() == 3; ++attempt) {
        glm::ivec2 from = ScreenOf(army[1].xzPos);
        glm::ivec2 to = ScreenOf(army[0].xzPos);
        glm::ivec2 mid = (from + to) / 2;
        Shell("xdotool" + at(from) + " sleep 0.2 mousedown 1 sleep 0.2" + at(mid) + " sleep 0.2" +
              at(to) + " sleep 0.2 mouseup 1");
        for (int poll = 0; poll < 15 && army.size() == 3; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            army = SavedArmy(dir);
        }
    }
    ASSERT_EQ(army.size(), 2u) << "no merge was saved";
    EXPECT_EQ(army[0].type, MonsterType::Melee);
    EXPECT_EQ(army[0].level, 1);
    EXPECT_EQ(glm::ivec2(army[0].xzPos), glm::ivec2(0, 2));
    EXPECT_EQ(game.Stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
