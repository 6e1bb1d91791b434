// The real program headless with the developer flags: scripted keys and drags reach the game,
// a bad script ends the run with code 1 and a message naming the file and the step, and the
// UI dump is written at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/HeadlessProgram.h"

namespace {

using testsupport::HeadlessRun;
using testsupport::ReadFile;

TEST_F(HeadlessRun, ScriptedKeysAndADragBuyAndMergeTwoUnits) {
    // F4 (a developer key) buys a ranged unit; the first two stand on (2, 0) and (1, 0). Dragging
    // one onto the other merges them, the first level 2 ranged unit of a new player.
    auto script = Write("merge.json", R"([
        {"frame": 60, "key": "F4"},
        {"frame": 70, "key": "F4"},
        {"frame": 100, "drag": [[2, 0], [1, 0]]}
    ])");
    auto dump = dir / "ui.json";
    ASSERT_EQ(Run("--developer --input-script '" + script.string() + "' --dump-ui '" +
                  dump.string() + "'"),
              0)
        << output;
    EXPECT_NE(output.find("New unit: Ranged level 2"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(dump));
}

TEST_F(HeadlessRun, AClickOnAMissingElementEndsTheRunNamingTheStep) {
    auto script = Write("click.json", R"([{"frame": 3, "key": "F1"},
                                          {"frame": 5, "click": "noSuchPanel/noSuchButton"}])");
    EXPECT_EQ(Run("--frames 50 --input-script '" + script.string() + "' --dump-ui '" +
                  (dir / "ui.json").string() + "'"),
              1);
    EXPECT_NE(output.find("[error] Input script " + script.string() +
                          R"(: step 1 {"frame":5,"click":"noSuchPanel/noSuchButton"}: no active)"),
              std::string::npos)
        << output;
    // The dump still tells what was on screen when it failed.
    EXPECT_TRUE(std::filesystem::exists(dir / "ui.json"));
}

TEST_F(HeadlessRun, AMalformedScriptEndsTheRunBeforeItStarts) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{R"([{"frame": 1, "click": "a")", ": the input script is not valid JSON"},
             Case{R"([{"frame": 1, "key": "F1"}, {"frame": 2, "drag": [[0, 0], [5, 5]]}])",
                  R"(: step 1 {"frame":2,"drag":[[0,0],[5,5]]}: cell [5,5] is off the grid)"},
             Case{R"([{"frame": 100, "key": "F1"}])",
                  R"(: step 0 {"frame":100,"key":"F1"}: needs frame 101 but the run ends)"},
         }) {
        SCOPED_TRACE(c.text);
        auto script = Write("bad.json", c.text);
        EXPECT_EQ(Run("--frames 20 --input-script '" + script.string() + "'"), 1);
        EXPECT_NE(output.find("[error] " + script.string() + c.message), std::string::npos)
            << output;
        EXPECT_EQ(output.find("deviceUniqueIdentifier"), std::string::npos)
            << "the game never started";
    }
    EXPECT_EQ(Run("--input-script '" + (dir / "none.json").string() + "'"), 1);
    EXPECT_NE(output.find("none.json: cannot open the input script"), std::string::npos) << output;
}

TEST_F(HeadlessRun, TheDumpFollowsTheWindowSizeAndTheSimulatedNotch) {
    auto dump = dir / "ui.json";
    ASSERT_EQ(
        Run("--frames 5 --window 600x1300 --safe-area-top 52 --dump-ui '" + dump.string() + "'"), 0)
        << output;
    nlohmann::json ui = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(ui["screen"], nlohmann::json({600, 1300}));
    EXPECT_EQ(ui["canvas"], nlohmann::json({1080.0, 2340.0}));
    EXPECT_EQ(ui["safeArea"], nlohmann::json({0.0, 0.0, 600.0, 1248.0}));
    ASSERT_TRUE(ui["elements"].is_array());
    for (const auto& e : ui["elements"]) {
        EXPECT_TRUE(e["path"].is_string() && e["active"].is_boolean() && e["rect"].size() == 4)
            << e.dump();
    }
    // An unwritable dump fails the run rather than passing a check unseen.
    EXPECT_EQ(Run("--frames 1 --dump-ui '" + (dir / "no/such/folder/ui.json").string() + "'"), 1);
    EXPECT_NE(output.find("Could not write the UI dump"), std::string::npos) << output;
}

}  // namespace
