// The program's --utc-shift flag: the rewards read the moved clock. A gift taken an hour ago is
// not due; a day later by the flag, it is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/StoreFixture.h"
#include "platform/time/UtcClock.h"
#include "player/UserData.h"
#include "support/Records.h"

namespace {

class UtcShiftTest : public StoreFixture {
protected:
    // Runs the program headless on this folder's save with the calendar opened; whether its
    // claim button could be pressed.
    bool ClaimEnabled(const std::string& flags) {
        Restart();
        auto script = folder_.Path() / "open.json";
        auto dump = folder_.Path() / "ui.json";
        std::ofstream(script) << R"([{"frame": 120, "click": "dailyRewardGroup/button"}])";
        std::string command =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 " MA_BINARY_DIR
            "/merge-arena --headless --frames 160 --assets '" MA_ASSETS_DIR "' --data-dir '" +
            folder_.Path().string() + "' --input-script '" + script.string() + "' --dump-ui '" +
            dump.string() + "' " + flags + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(dump);
        EXPECT_TRUE(in) << "no UI dump";
        if (!in) {
            return false;
        }
        nlohmann::json tree = nlohmann::json::parse(in);
        for (const nlohmann::json& e : tree["elements"]) {
            if (e["path"].get<std::string>().ends_with("DailyReward/claimButtons/claimButton")) {
                return e["interactable"].get<bool>();
            }
        }
        ADD_FAILURE() << "no claim button in the dump";
        return false;
    }
};

TEST_F(UtcShiftTest, TheRewardsReadTheMovedClock) {
    UserData saved = testsupport::Saved(3, 0, {testsupport::Unit(MonsterType::Melee, 2, 0, 2)});
    saved.dailyRewardIndex = 1;
    saved.claimDailyRewardTime =
        platform::UtcClock::SystemTicks() - 3600 * platform::UtcClock::TICKS_PER_SECOND;
    saved.Save();
    EXPECT_FALSE(ClaimEnabled(""));
    EXPECT_TRUE(ClaimEnabled("--utc-shift 86400"));
    EXPECT_FALSE(ClaimEnabled("--utc-shift -86400")) << "set back: never due";
}

}  // namespace
