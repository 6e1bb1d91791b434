// The real program as a player meets it, driven by its input script and read through its UI
// dump: the end-of-level popup closed during its entry, the top panel under a notch on several
// window shapes, and the back key with and without the developer tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/HeadlessProgram.h"

namespace {

using Json = nlohmann::json;
using testsupport::Active;
using testsupport::Element;
using testsupport::HeadlessRun;
using testsupport::ReadFile;

// The first level's tutorial as the README gives it: the fight starts on frame 221.
constexpr const char* TUTORIAL =
    R"({"frame": 120, "click": "MeleeGroup/mainButton"},
       {"frame": 150, "click": "RangedGroup/mainButton"},
       {"frame": 180, "drag": [[-2, 2], [0, 2]]},
       {"frame": 220, "click": "startFightBtn"})";

// Through the cheat panel to the saved level 5, where the top panel shows every icon. The
// loading screen takes the first 45 frames.
constexpr const char* TO_LEVEL_5 =
    R"([{"frame": 60, "key": "Escape"}, {"frame": 70, "click": "IncLevel"},
        {"frame": 80, "click": "IncLevel"}, {"frame": 90, "click": "IncLevel"},
        {"frame": 100, "click": "IncLevel"}, {"frame": 110, "click": "Done"}])";

struct PlayerScreens : HeadlessRun {
    Json Dump() { return Json::parse(ReadFile(dir / "ui.json")); }

    // Runs `arguments` with the script `steps` (a JSON list) and the dump; the exit code.
    // Without `dataDir`, in a fresh data folder of its own.
    int Play(const std::string& steps, const std::string& arguments,
             const std::filesystem::path& dataDir = {}) {
        auto script = Write("script.json", steps);
        std::filesystem::path data = dataDir;
        if (data.empty()) {
            data = dir / ("fresh" + std::to_string(++runs));
        }
        return Run("--input-script '" + script.string() + "' --dump-ui '" +
                       (dir / "ui.json").string() + "' " + arguments,
                   data);
    }
    int runs = 0;

    // A data folder with a save on level 5, made through the developer tools.
    std::filesystem::path Level5Save() {
        std::filesystem::path save = dir / "level5";
        EXPECT_EQ(Play(TO_LEVEL_5, "--developer --frames 130", save), 0) << output;
        return save;
    }
};

TEST_F(PlayerScreens, ClaimingTheVideoWhileTheEndPopupGrowsInBringsTheBottomPanelBack) {
    // The frames bracket the end of the popup's entry: on frame 740 its panel is still
    // growing and the bottom panel is hidden; by frame 752 the entry has finished.
    ASSERT_EQ(Play("[" + std::string(TUTORIAL) + "]", "--frames 741"), 0) << output;
    Json growing = Dump();
    ASSERT_TRUE(Active(growing, "UI/EndGamePopup"));
    EXPECT_FALSE(Active(growing, "UI/bot"));
    EXPECT_LT((*Element(growing, "UI/EndGamePopup/main"))["rect"][2].get<double>(), 980.0);
    ASSERT_EQ(Play("[" + std::string(TUTORIAL) + "]", "--frames 753"), 0) << output;
    EXPECT_TRUE(Active(Dump(), "UI/bot"));

    // CLAIM on each frame of the entry's end, the video plays (5 s) and pays; then the
    // player buys a unit and starts the next fight.
    std::cout << "claim frame | exit | bottom panel after the video | fight started\n";
    for (int frame = 740; frame <= 750; ++frame) {
        SCOPED_TRACE(frame);
        std::string steps = "[" + std::string(TUTORIAL) + R"(, {"frame": )" +
                            std::to_string(frame) +
                            R"(, "click": "EndGamePopup/main/videoButton"},
            {"frame": 1300, "click": "MeleeGroup/mainButton"})";
        auto shown = Play(steps + "]", "--frames 1320");
        Json afterVideo = Dump();
        int fought =
            Play(steps + R"(, {"frame": 1400, "click": "startFightBtn"}])", "--frames 1420");
        Json afterFight = Dump();
        std::cout << frame << " | " << fought << " | " << Active(afterVideo, "UI/bot") << " | "
                  << !Active(afterFight, "UI/bot") << "\n";
        EXPECT_EQ(shown, 0) << output;
        EXPECT_FALSE(Active(afterVideo, "UI/EndGamePopup")) << "the video paid and closed it";
        EXPECT_TRUE(Active(afterVideo, "UI/bot"));
        EXPECT_EQ(fought, 0) << output;
        EXPECT_FALSE(Active(afterFight, "UI/bot")) << "the fight hides the panel again";
    }
}

TEST_F(PlayerScreens, TheWholeTopPanelSitsBelowTheNotchOnEveryShape) {
    std::filesystem::path save = Level5Save();
    struct Case {
        const char* window;
        int notch;  // window pixels
        bool moves;
    };
    for (const Case& c :
         {Case{"540x960", 80, true}, Case{"450x975", 80, true}, Case{"1280x720", 80, true},
          Case{"600x1300", 120, true}, Case{"540x960", 19, false}, Case{"450x975", 0, false}}) {
        SCOPED_TRACE(std::string(c.window) + " notch " + std::to_string(c.notch));
        std::filesystem::copy(save, dir / "run",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Play("[]",
                       std::string("--frames 90 --window ") + c.window + " --safe-area-top " +
                           std::to_string(c.notch),
                       dir / "run"),
                  0)
            << output;
        Json ui = Dump();
        double notch = c.notch * ui["canvas"][1].get<double>() / ui["screen"][1].get<double>();
        double below = c.moves ? notch : 0.0;
        // The panel starts right under the notch, and nothing of it is above.
        EXPECT_NEAR((*Element(ui, "UI/topUI"))["rect"][1].get<double>(), below, 0.5);
        int checked = 0;
        for (const auto& e : ui["elements"]) {
            std::string path = e["path"];
            if (path.rfind("UI/topUI/", 0) == 0 && e["active"].get<bool>()) {
                EXPECT_GE(e["rect"][1].get<double>(), below - 0.5) << path;
                ++checked;
            }
        }
        EXPECT_TRUE(Active(ui, "UI/topUI/coinContainer/coinText"));
        EXPECT_TRUE(Active(ui, "UI/topUI/levelGroup/levelCaption"));
        EXPECT_TRUE(Active(ui, "UI/topUI/idleRewardGroup"));
        EXPECT_GT(checked, 10);
        // The settings popup moves with it.
        EXPECT_GE((*Element(ui, "UI/SettingPopup/popup/toggleGroup"))["rect"][1].get<double>(),
                  below);
    }
}

TEST_F(PlayerScreens, TheBackKeyClosesTheTopmostPopupAndDoesNothingOnTheBareBoard) {
    std::filesystem::path save = Level5Save();
    std::filesystem::copy(save, dir / "run", std::filesystem::copy_options::recursive);
    // The bare board: nothing opens, the cheat panel is not there at all.
    ASSERT_EQ(Play(R"([{"frame": 70, "key": "Escape"}])", "--frames 90", dir / "run"), 0) << output;
    Json board = Dump();
    EXPECT_FALSE(Element(board, "CheatUI/cheatPopup").has_value());
    for (const char* popup : {"UI/CardPopup", "UI/SettingPopup/popup", "UI/BattyReward/popup",
                              "UI/DailyRewardPopup/DailyReward"}) {
        EXPECT_FALSE(Active(board, popup)) << popup;
    }
    EXPECT_TRUE(Active(board, "UI/bot/startFightBtn"));

    struct Case {
        const char* button;
        const char* popup;
    };
    for (const Case& c :
         {Case{"cardsButton", "UI/CardPopup"}, Case{"settingsButton", "UI/SettingPopup/popup"},
          Case{"dailyRewardGroup/button", "UI/DailyRewardPopup/DailyReward"}}) {
        SCOPED_TRACE(c.button);
        std::string open = std::string(R"([{"frame": 70, "click": ")") + c.button + "\"}";
        ASSERT_EQ(Play(open + "]", "--frames 110", dir / "run"), 0) << output;
        EXPECT_TRUE(Active(Dump(), c.popup)) << "opened";
        ASSERT_EQ(Play(open + R"(, {"frame": 110, "key": "Escape"}])", "--frames 150", dir / "run"),
                  0)
            << output;
        EXPECT_FALSE(Active(Dump(), c.popup)) << "closed by the back key";
    }
}

TEST_F(PlayerScreens, TheDeveloperToolsComeOnlyWithTheirFlag) {
    // F4 (the overlay's "buy ranged") twice, a drag that merges the two, the back key.
    const std::string steps = R"([{"frame": 60, "key": "F4"}, {"frame": 70, "key": "F4"},
                                  {"frame": 100, "drag": [[2, 0], [1, 0]]},
                                  {"frame": 140, "key": "Escape"}])";
    ASSERT_EQ(Play(steps, "--frames 160 --developer"), 0) << output;
    EXPECT_NE(output.find("New unit: Ranged level 2"), std::string::npos) << output;
    EXPECT_TRUE(Active(Dump(), "CheatUI/cheatPopup"));

    ASSERT_EQ(Play(steps, "--frames 160", dir / "plain"), 0) << output;
    EXPECT_EQ(output.find("New unit"), std::string::npos) << output;
    EXPECT_FALSE(Element(Dump(), "CheatUI/cheatPopup").has_value());
}

}  // namespace
