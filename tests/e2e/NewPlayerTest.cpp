// A new player in the real window, with the mouse alone: follows the first level's tutorial
// (buy melee, buy ranged, merge the two melee units, fight), closes the end-of-level popup and
// reaches level 2. Button positions come from the program's own UI dump of the same window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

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

std::shared_ptr<UserData> Saved(const std::filesystem::path& dataDir) {
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    platform::Device::SetDataFolder(dataDir);
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    std::shared_ptr<UserData> data = UserData::Load();
    platform::KeyValueStore::CloseShared();
    return data;
}

// Window pixels of the centre of every UI element, from a headless run of the same size that
// has passed the loading screen.
std::map<std::string, glm::ivec2> ElementCentres(const std::filesystem::path& dir) {
    std::filesystem::path dump = dir / "ui.json";
    std::string command = std::string("SDL_AUDIODRIVER=dummy ") + MA_BINARY_DIR +
                          "/merge-arena --headless --frames 90 --window 540x960 --assets " +
                          MA_ASSETS_DIR + " --data-dir " + (dir / "probe").string() +
                          " --dump-ui " + dump.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dump);
    nlohmann::json tree = nlohmann::json::parse(in);
    std::map<std::string, glm::ivec2> out;
    float k = static_cast<float>(WINDOW.x) / tree["canvas"][0].get<float>();
    for (const auto& e : tree["elements"]) {
        const auto& r = e["rect"];
        out[e["path"]] = {static_cast<int>((r[0].get<float>() + r[2].get<float>() / 2) * k),
                          static_cast<int>((r[1].get<float>() + r[3].get<float>() / 2) * k)};
    }
    return out;
}

glm::ivec2 Find(const std::map<std::string, glm::ivec2>& centres, const std::string& suffix) {
    for (const auto& [path, centre] : centres) {
        if (path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            path[path.size() - suffix.size() - 1] == '/') {
            return centre;
        }
    }
    ADD_FAILURE() << "no element " << suffix;
    return {0, 0};
}

glm::ivec2 CellOnScreen(glm::ivec2 cell) {
    platform::HeadlessDriver driver;
    driver.engine().SetScreenSize(WINDOW);
    driver.engine().CreateScene("probe");
    platform::SceneObject& o = driver.engine().CreateObject("Main Camera");
    o.transform().SetPosition({0.0f, 10.5f, -6.0f});
    o.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& camera = o.AddComponent<platform::Camera>();
    camera.fieldOfView = FixWidthCamera::VerticalFovFor(static_cast<float>(WINDOW.x) / WINDOW.y);
    glm::vec3 s = camera.WorldToScreenPoint(Cell::ToRealPos(cell) + glm::vec3(0, 0, 0.3f)).value();
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

// Repeats an action until the save shows its effect: the first clicks may come before the
// window takes them, and another window test may move the shared pointer meanwhile.
template <class Action, class Done>
bool Until(const std::filesystem::path& dir, Action action, Done done, int attempts = 10,
           int pollsEach = 20) {
    for (int a = 0; a < attempts; ++a) {
        action();
        for (int p = 0; p < pollsEach; ++p) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (done(*Saved(dir))) {
                return true;
            }
        }
    }
    return false;
}

TEST(NewPlayerTest, FollowsTheTutorialWinsTheFirstLevelAndReachesTheSecond) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
    auto dir =
        std::filesystem::temp_directory_path() / ("ma-newplayer-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::map<std::string, glm::ivec2> at = ElementCentres(dir);
    GameProcess game({"--window", "540x960", "--frames", "100000", "--data-dir",
                      (dir / "game").string(), "--assets", MA_ASSETS_DIR});
    ASSERT_GT(game.Pid(), 0);
    std::string id = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " +
                           std::to_string(game.Pid()) + " 2>/dev/null | head -n 1");
    ASSERT_FALSE(id.empty()) << "the game window did not appear";
    id.erase(id.find_last_not_of(" \n") + 1);
    // Clear of the other window tests on the same display (scripts/test makes it 1920 wide).
    Shell("xdotool windowmove --sync " + id + " 1300 0");
    auto click = [&id](glm::ivec2 p) {
        return [&id, p] {
            Shell("xdotool mousemove --window " + id + " " + std::to_string(p.x) + " " +
                  std::to_string(p.y) + " sleep 0.1 click 1");
        };
    };
    auto drag = [&id](glm::ivec2 from, glm::ivec2 to) {
        return [&id, from, to] {
            auto move = [&id](glm::ivec2 p) {
                return " mousemove --window " + id + " " + std::to_string(p.x) + " " +
                       std::to_string(p.y);
            };
            Shell("xdotool" + move(from) + " sleep 0.2 mousedown 1 sleep 0.2" +
                  move((from + to) / 2) + " sleep 0.2" + move(to) + " sleep 0.2 mouseup 1");
        };
    };
    std::filesystem::path save = dir / "game";

    ASSERT_TRUE(Until(save, click(Find(at, "MeleeGroup/mainButton")), [](const UserData& d) {
        return d.units.size() == 2;
    })) << "the melee purchase did not arrive";
    ASSERT_TRUE(Until(save, click(Find(at, "RangedGroup/mainButton")), [](const UserData& d) {
        return d.units.size() == 3;
    })) << "the ranged purchase did not arrive";
    std::vector<MonsterIngameData> army = Saved(save)->units;
    ASSERT_TRUE(Until(
        save, drag(CellOnScreen(army[1].xzPos), CellOnScreen(army[0].xzPos)),
        [](const UserData& d) { return d.units.size() == 2; }, 8, 15))
        << "the merge did not arrive";
    // The win pays the level's reward, saved at the end of the fight.
    int64_t coinsBefore = Saved(save)->coin;
    ASSERT_TRUE(Until(
        save, click(Find(at, "startFightBtn")),
        [coinsBefore](const UserData& d) { return d.coin > coinsBefore; }, 3, 400))
        << "the fight did not end with a reward";
    // The popup builds the next level behind itself, then offers "No thanks".
    ASSERT_TRUE(Until(
        save, [] {}, [](const UserData& d) { return d.level == 1; }, 1, 100))
        << "the first level was not won";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Closed, the popup no longer covers the HUD: a purchase on level 2 goes through.
    size_t units = Saved(save)->units.size();
    ASSERT_TRUE(Until(
        save,
        [&] {
            click(Find(at, "EndGamePopup/main/noThankButton"))();
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            click(Find(at, "RangedGroup/mainButton"))();
        },
        [units](const UserData& d) { return d.units.size() == units + 1; }, 6, 20))
        << "the end-of-level popup did not close";
    EXPECT_EQ(game.Stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
