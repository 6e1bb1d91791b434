// The input script's form checks, and its player driving a small UI scene and a camera through
// the engine's input as the window's events would.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/InputScriptPlayer.h"
#include "app/UiDump.h"
#include "battle/Cell.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using app::InputScript;
using app::InputScriptPlayer;
using Json = nlohmann::ordered_json;
using platform::Key;

// The file name is only a label, as the text comes from the caller; errors must carry it back. An
// ordered_json keeps the fields as written, so a message can quote {"click":"a"} or a longer step
// in the script's own field order, where a plain json would sort the keys.
InputScript Parse(const std::string& text) {
    return InputScript::Parse("script.json", Json::parse(text));
}

TEST(InputScriptTest, ReadsEachKindOfStep) {
    // The frames run 30, 0, 10, 30, so sorting gives click, drag, F12, Return. The two keys share
    // frame 30 and must not swap.
    InputScript s = Parse(R"([
        {"frame": 30, "key": "F12"},
        {"frame": 0, "click": "MeleeGroup/mainButton"},
        {"frame": 10, "drag": [[-2, 0], [2, 5]]},
        {"frame": 30, "key": "Return"}
    ])");
    ASSERT_EQ(s.Steps().size(), 4u);
    // In frame order; steps of one frame keep the order written.
    const auto& click = s.Steps()[0];
    EXPECT_EQ(click.kind, InputScript::Kind::Click);
    // The index is the step's place in the written list, where the click is second, not its place
    // after sorting. Error messages count steps the same way.
    EXPECT_EQ(click.index, 1u);
    EXPECT_EQ(click.target, "MeleeGroup/mainButton");
    const auto& drag = s.Steps()[1];
    EXPECT_EQ(drag.kind, InputScript::Kind::Drag);
    EXPECT_EQ(drag.from, glm::ivec2(-2, 0));
    EXPECT_EQ(drag.to, glm::ivec2(2, 5));
    // The press is on frame 10, each of the DRAG_MOVES moves takes one frame, and the release
    // comes one frame after the last move.
    EXPECT_EQ(drag.LastFrame(), 10 + InputScript::DRAG_MOVES + 1);
    EXPECT_EQ(s.Steps()[2].key, Key::F12);
    EXPECT_EQ(s.Steps()[3].key, Key::Return);
    // A key goes up on the frame after it goes down, so the keys of frame 30 end the script on 31,
    // later than the drag does.
    EXPECT_EQ(s.LastFrame(), 31);
    // Without steps the last frame is -1, one before the first valid frame, 0.
    EXPECT_EQ(Parse("[]").LastFrame(), -1);
}

TEST(InputScriptTest, ABadStepIsNamedWithItsIndexAndJson) {
    struct Case {
        const char* script;
        const char* named;    // the step as the message must show it; "" for the whole file
        const char* problem;  // a fragment of the message
    };
    // The refused cells, with [-2,0] and [2,5] accepted elsewhere, put the grid's upper limits at
    // x 2 and y 5 and its lowest y at 0. In the last rows a gesture still owns its release frame:
    // a click on 5 blocks a press on 6, a drag from 10 blocks one on 19, and F1 pressed on 5
    // cannot go down again on 6. The step blamed is the one that starts later, even when it is
    // written first.
    const std::vector<Case> cases = {
        {R"({"frame": 1, "key": "F1"})", "", "list of steps"},
        {R"([{"frame": 1, "key": "F1"}, 7])", "step 1 7", "object"},
        {R"([{"click": "a"}])", R"(step 0 {"click":"a"})", "\"frame\" is missing"},
        {R"([{"frame": -1, "click": "a"}])", "step 0", "whole number"},
        {R"([{"frame": 1.5, "click": "a"}])", "step 0", "whole number"},
        {R"([{"frame": "3", "click": "a"}])", "step 0", "whole number"},
        {R"([{"frame": 1}])", "step 0", "exactly one of"},
        {R"([{"frame": 1, "click": "a", "key": "F1"}])", "step 0", "exactly one of"},
        {R"([{"frame": 1, "clik": "a"}])", "step 0", "unknown field \"clik\""},
        {R"([{"frame": 1, "click": ""}])", "step 0", "\"click\" must be"},
        {R"([{"frame": 1, "click": ["a"]}])", "step 0", "\"click\" must be"},
        {R"([{"frame": 1, "drag": [[0, 0]]}])", "step 0", "two cells"},
        {R"([{"frame": 1, "drag": [[0, 0], [3, 0]]}])", "step 0", "cell [3,0] is off the grid"},
        {R"([{"frame": 1, "drag": [[0, -1], [0, 0]]}])", "step 0", "off the grid"},
        {R"([{"frame": 1, "drag": [[0, 6], [0, 0]]}])", "step 0", "off the grid"},
        {R"([{"frame": 1, "drag": [[0.5, 0], [0, 0]]}])", "step 0", "whole numbers"},
        {R"([{"frame": 1, "key": "F13"}])", "step 0", "\"key\" must be one of"},
        {R"([{"frame": 1, "key": "escape"}])", "step 0", "\"key\" must be one of"},
        // One pointer: a press waits for the last gesture's release.
        {R"([{"frame": 5, "click": "a"}, {"frame": 6, "click": "b"}])",
         R"(step 1 {"frame":6,"click":"b"})", "while step 0"},
        {R"([{"frame": 19, "click": "a"}, {"frame": 10, "drag": [[0, 0], [1, 0]]}])", "step 0",
         "runs until frame 19"},
        {R"([{"frame": 5, "key": "F1"}, {"frame": 6, "key": "F1"}])", "step 1", "while step 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            Parse(c.script);
            // ADD_FAILURE records the failure without leaving the test, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataError& e) {
            std::string message = e.what();
            EXPECT_EQ(e.File(), "script.json");
            // Searching backwards from position 0 can match only at the very start, so the file
            // name has to be the prefix.
            EXPECT_EQ(message.rfind("script.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
    // Gestures that follow each other, and keys beside a gesture, are fine.
    EXPECT_NO_THROW(Parse(R"([{"frame": 5, "click": "a"}, {"frame": 7, "click": "b"},
                              {"frame": 7, "key": "F1"}, {"frame": 8, "key": "F2"}])"));
}

TEST(InputScriptTest, LoadNamesTheFileWhenItIsNotJson) {
    // The file is written inside its own block so that the stream is closed, and its text flushed,
    // before Load opens it.
    auto file = std::filesystem::temp_directory_path() /
                ("ma-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ".json");
    { std::ofstream(file) << R"([{"frame": 1, "click": "a")"; }
    // The inner catch checks what the error says and rethrows it, so that EXPECT_THROW still sees
    // it; a Load that returned normally would fail here too.
    EXPECT_THROW(
        {
            try {
                InputScript::Load(file);
            } catch (const platform::DataError& e) {
                EXPECT_EQ(e.File(), file.string());
                EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos);
                throw;
            }
        },
        platform::DataError);
    std::filesystem::remove(file);
    // The file is gone by now, so this covers a path that cannot be opened, which must raise the
    // same error type as bad text.
    EXPECT_THROW(InputScript::Load(file), platform::DataError);
}

TEST(InputScriptTest, ANumberBeyondAnyTypeIsADataErrorNamingTheFile) {
    try {
        // 1e400 is past the largest double, about 1.8e308. The JSON library reports that as an
        // out-of-range error and not as a parse error, yet the caller must get the same DataError
        // as for broken syntax.
        InputScript::FromText("s.json", R"([{"frame": 1e400, "key": "F1"}])");
        ADD_FAILURE() << "1e400 loaded";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(e.File(), "s.json");
        EXPECT_NE(std::string(e.what()).find("not valid JSON"), std::string::npos) << e.what();
    }
}

TEST(InputScriptTest, ADeeplyNestedScriptIsRefusedNamingTheFile) {
    // The brackets balance, so the text is well-formed JSON and its depth is what has to be
    // refused.
    auto file = std::filesystem::temp_directory_path() /
                ("ma-deep-script-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    { std::ofstream(file) << std::string(200000, '[') << std::string(200000, ']'); }
    try {
        InputScript::Load(file);
        ADD_FAILURE() << "a script nested 200000 deep loaded";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(e.File(), file.string());
        EXPECT_NE(std::string(e.what()).find("nested deeper than 16 levels"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove(file);
}

// A 540x960 screen with a canvas of two buttons (one hidden) and the game's kind of camera.
struct PlayerFixture : ::testing::Test {
    platform::HeadlessDriver driver;
    platform::SceneObject* canvas = nullptr;
    platform::Camera* camera = nullptr;
    int clicks = 0;
    int hiddenClicks = 0;

    void SetUp() override {
        platform::Engine& engine = driver.engine();
        engine.SetScreenSize({540, 960});
        engine.CreateScene("tools");
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<platform::ui::RectTransform>();
        canvas->AddComponent<platform::ui::Canvas>();
        // Positions are offsets from the canvas centre with y pointing up, so -400 is in the lower
        // half.
        AddButton("Panel", {0, -400}, clicks);
        // AddButton returns the button on the child object, so this deactivates Hidden/fightBtn
        // and not the panel around it.
        AddButton("Hidden", {0, 400}, hiddenClicks).sceneObject().SetActive(false);
        platform::SceneObject& label = canvas->CreateChild("Title");
        label.AddComponent<platform::ui::RectTransform>().Place({0.5f, 1}, {0, -100}, {600, 80});
        label.AddComponent<platform::ui::Text>().text = "Level 1";

        platform::SceneObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 10.5f, -6.0f});
        cam.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
        camera = &cam.AddComponent<platform::Camera>();
        // One engine frame runs before any script does, so script frame 0 is not the engine's
        // first.
        driver.Step();
    }

    // Builds a panel called `name` with a button inside. The button's object has the same name,
    // fightBtn, in each panel, so only the path or the active state tells two of them apart. The
    // listener keeps a reference to `count`, which must therefore outlive the button: pass a
    // fixture field.
    platform::ui::Button& AddButton(const std::string& name, glm::vec2 pos, int& count) {
        platform::SceneObject& panel = canvas->CreateChild(name);
        panel.AddComponent<platform::ui::RectTransform>().Place({0.5f, 0.5f}, pos, {400, 200});
        platform::SceneObject& o = panel.CreateChild("fightBtn");
        o.AddComponent<platform::ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 120});
        o.AddComponent<platform::ui::Image>();
        auto& b = o.AddComponent<platform::ui::Button>();
        b.AddListener([&count] { ++count; });
        return b;
    }

    // Plays frames 0..frames-1; false at the first failed step.
    bool Play(InputScriptPlayer& player, int frames) {
        for (int f = 0; f < frames; ++f) {
            // The player has to feed its input before the step, since the step is what makes the
            // engine act on it.
            if (!player.BeforeFrame(driver.engine(), f)) {
                return false;
            }
            driver.Step();
        }
        return true;
    }

    // Goes through the fixture's camera, so a drag test compares the pointer with the place where
    // the cell appears on screen. The depth in z is dropped.
    glm::vec2 ScreenOf(glm::ivec2 cell) const {
        glm::vec3 p = camera->WorldToScreenPoint(Cell::ToRealPos(cell)).value();
        return {p.x, p.y};
    }
};

TEST_F(PlayerFixture, AClickStepPressesAndReleasesOnTheActiveElement) {
    InputScriptPlayer player(Parse(R"([{"frame": 3, "click": "fightBtn"}])"));
    // Four frames are 0 to 3, which stops right after the press; the click counts only once the
    // pointer is released.
    ASSERT_TRUE(Play(player, 4));
    EXPECT_TRUE(driver.engine().input().GetPointer()) << "pressed on frame 3";
    EXPECT_EQ(clicks, 0);
    // Play counts from 0 again, so the player is given frames 0 to 3 a second time before frame 4,
    // where the release is due. The total must still be one click.
    ASSERT_TRUE(Play(player, 5));
    EXPECT_TRUE(player.Finished());
    // The first active match: the hidden panel's button of the same name is skipped.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
    auto& ui = driver.engine().System<platform::ui::UISystem>();
    EXPECT_EQ(driver.engine().input().PointerPosition(),
              ui.ScreenCentre(*canvas->FindChild("Panel")->FindChild("fightBtn")));
}

TEST_F(PlayerFixture, AClickOnNoActiveElementFailsNamingTheStep) {
    // The first target exists but is inactive, the second is only the tail of a name, and the
    // third goes one level below a real button. Parse accepts them all, because a target is looked
    // up only when its step is played.
    for (const char* target : {"Hidden/fightBtn", "Btn", "Panel/fightBtn/x"}) {
        SCOPED_TRACE(target);
        // A new capture for each target keeps the error count below at one per run.
        platform::LogCapture log;
        std::string json = std::string(R"([{"frame": 1, "click": ")") + target + "\"}]";
        InputScriptPlayer player(Parse(json));
        EXPECT_FALSE(Play(player, 3));
        ASSERT_EQ(log.Count(platform::LogLevel::Error), 1u);
        const std::string& line = log.Lines().back().message;
        EXPECT_NE(line.find("script.json"), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("step 0 {\"frame\":1,\"click\":\"") + target),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(clicks + hiddenClicks, 0);
}

TEST_F(PlayerFixture, ADragPressesOnOneCellMovesAndReleasesOnTheOther) {
    InputScriptPlayer player(Parse(R"([{"frame": 2, "drag": [[-2, 0], [1, 2]]}])"));
    const platform::Input& in = driver.engine().input();
    // Frames 0 to 2 end on the press, the one frame on which GetPointerDown holds.
    ASSERT_TRUE(Play(player, 3));
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_EQ(in.PointerPosition(), ScreenOf({-2, 0}));
    std::vector<glm::vec2> seen;
    // These frames are driven by hand because Play would start over at 0, and the pointer has to
    // be looked at after each one.
    for (int f = 3; f < 3 + InputScript::DRAG_MOVES; ++f) {
        ASSERT_TRUE(player.BeforeFrame(driver.engine(), f));
        driver.Step();
        EXPECT_TRUE(in.GetPointer() && !in.GetPointerUp()) << "held on frame " << f;
        seen.push_back(in.PointerPosition());
    }
    EXPECT_EQ(seen.back(), ScreenOf({1, 2})) << "the last move reaches the target";
    // The pointer must travel: a jump to the target on the first move would make these equal.
    EXPECT_NE(seen.front(), seen.back());
    // The press was on 2 and the moves began on 3, so the release falls on 3 + DRAG_MOVES, still
    // over the target cell.
    ASSERT_TRUE(player.BeforeFrame(driver.engine(), 3 + InputScript::DRAG_MOVES));
    driver.Step();
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_EQ(in.PointerPosition(), ScreenOf({1, 2}));
    EXPECT_TRUE(player.Finished());
}

TEST_F(PlayerFixture, AKeyStepIsDownOnItsFrameAndUpOnTheNext) {
    InputScriptPlayer player(
        Parse(R"([{"frame": 1, "key": "Escape"}, {"frame": 1, "key": "F7"}])"));
    const platform::Input& in = driver.engine().input();
    // Plays frame 0 alone, one frame ahead of both keys.
    ASSERT_TRUE(Play(player, 1));
    EXPECT_FALSE(in.GetKey(Key::Escape));
    ASSERT_TRUE(player.BeforeFrame(driver.engine(), 1));
    driver.Step();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyDown(Key::F7));
    // No step is written for frame 2; the player itself lets go of both keys here.
    ASSERT_TRUE(player.BeforeFrame(driver.engine(), 2));
    driver.Step();
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::F7));
}

TEST_F(PlayerFixture, TheDumpHoldsEveryElementWithPathRectTextAndInteractable) {
    driver.engine().System<platform::ui::UISystem>().SetSafeAreaTop(48);
    driver.Step();
    nlohmann::json dump = app::UiDump(driver.engine());
    EXPECT_EQ(dump["screen"], nlohmann::json({540, 960}));
    // The notch takes 48 of the 960 pixels off the top, leaving 912. The y stays 0, so this
    // rectangle is measured from the bottom of the screen, unlike the element rects below.
    EXPECT_EQ(dump["safeArea"], nlohmann::json({0.0, 0.0, 540.0, 912.0}));
    // Returns a pointer into `dump`, valid while the dump is left unchanged, or null when no
    // element has that exact path.
    auto find = [&](const std::string& path) -> const nlohmann::json* {
        for (const auto& e : dump["elements"]) {
            if (e["path"] == path) {
                return &e;
            }
        }
        return nullptr;
    };
    const nlohmann::json* button = find("Canvas/Panel/fightBtn");
    ASSERT_NE(button, nullptr) << dump.dump(1);
    EXPECT_EQ((*button)["active"], true);
    EXPECT_EQ((*button)["interactable"], true);
    // 300x120 centred 400 units below the canvas centre (1080x1920, top-left origin).
    EXPECT_EQ((*button)["rect"], nlohmann::json({390.0, 1300.0, 300.0, 120.0}));
    const nlohmann::json* hidden = find("Canvas/Hidden/fightBtn");
    ASSERT_NE(hidden, nullptr);
    // An inactive element is still listed, marked as such, rather than left out.
    EXPECT_EQ((*hidden)["active"], false);
    const nlohmann::json* title = find("Canvas/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["text"], "Level 1");
    // The title has a Text but no Button, so the field is absent instead of false.
    EXPECT_FALSE(title->contains("interactable"));
}

}  // namespace
