// Layout rules of the screens on the four window shapes the game is held to (phone, tall phone,
// desktop, phone with a notch), read from the UI dump as the --dump-ui flag writes it: what
// must lie inside what, what must never cover what, and labels that must fit their pills.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HudFixture.h"
#include "framework/Utils.h"
#include "platform/ui/Text.h"
#include "ui/EndGamePopup.h"

namespace {

struct Shape {
    const char* name;
    glm::ivec2 window;
    float notch;  // window pixels
};

const Shape SHAPES[] = {{"phone 540x960", {540, 960}, 0.0f},
                        {"tall phone 450x975", {450, 975}, 0.0f},
                        {"desktop 1280x720", {1280, 720}, 0.0f},
                        {"phone with a notch of 80", {540, 960}, 80.0f}};

// A rectangle of the dump: canvas units from the top-left, y down.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;

    bool Inside(const Box& o) const {
        constexpr float SLACK = 0.5f;
        return x >= o.x - SLACK && y >= o.y - SLACK && x + w <= o.x + o.w + SLACK &&
               y + h <= o.y + o.h + SLACK;
    }
    bool Overlaps(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << "]";
}

bool EndsWith(const std::string& path, const std::string& suffix) {
    return path == suffix ||
           (path.size() > suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            path[path.size() - suffix.size() - 1] == '/');
}

class LayoutTest : public HudFixture {
protected:
    void StartOn(const Shape& shape, UserData saved, bool videoReady = true) {
        engine().SetScreenSize(shape.window);
        ui().SetSafeAreaTop(shape.notch);
        StartWithVideo(std::move(saved), videoReady);
    }

    nlohmann::json Dump() { return ui().DumpTree(); }

    // Every active element of the dump whose path ends with the suffix.
    static std::vector<nlohmann::json> All(const nlohmann::json& dump, const std::string& suffix) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : dump) {
            if (e["active"].get<bool>() && EndsWith(e["path"].get<std::string>(), suffix)) {
                out.push_back(e);
            }
        }
        return out;
    }
    static std::optional<nlohmann::json> One(const nlohmann::json& dump,
                                             const std::string& suffix) {
        std::vector<nlohmann::json> found = All(dump, suffix);
        if (found.empty()) {
            ADD_FAILURE() << "no active element " << suffix;
            return std::nullopt;
        }
        return found.front();
    }
    static Box BoxOf(const nlohmann::json& e) {
        const auto& r = e["rect"];
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }

    // The label's text, as drawn, fits across its own rectangle, and that rectangle lies
    // inside the pill it is written on.
    static void ExpectFits(const nlohmann::json& label, const nlohmann::json& pill) {
        SCOPED_TRACE(label["path"].get<std::string>() + " \"" + label["text"].get<std::string>() +
                     "\"");
        Box own = BoxOf(label);
        ASSERT_GT(label["textWidth"].get<float>(), 0.0f);
        EXPECT_LE(label["textWidth"].get<float>(), own.w + 0.5f);
        Box across{own.x, BoxOf(pill).y, own.w, BoxOf(pill).h};
        EXPECT_TRUE(across.Inside(BoxOf(pill)))
            << own << " spills out of " << pill["path"].get<std::string>() << " " << BoxOf(pill);
    }

    // Loses the level through the real flow and steps until "No thanks" shows.
    void LoseUntilNoThanks() {
        game().StartFight();
        KillAll(false);
        ASSERT_TRUE(StepUntil([this] { return Shown("noThankButton"); }));
    }

    static UserData Rich(int levelIndex, std::vector<MonsterIngameData> units) {
        return Saved(levelIndex, 1'000'000'000LL, std::move(units));
    }
};

TEST_F(LayoutTest, NoThanksSitsInsideItsPanelAndAnswersTheFirstTapOnEveryShape) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        // Once grown: inside the popup's panel, so never over the bottom panel's FIGHT.
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}));
        LoseUntilNoThanks();
        StepSeconds(0.5);
        nlohmann::json dump = Dump();
        std::optional<nlohmann::json> button = One(dump, "noThankButton");
        std::optional<nlohmann::json> panel = One(dump, "EndGamePopup/main");
        ASSERT_TRUE(button && panel);
        EXPECT_TRUE(BoxOf(*button).Inside(BoxOf(*panel)))
            << BoxOf(*button) << " outside " << BoxOf(*panel);
        for (const nlohmann::json& other : All(dump, "videoButton")) {
            if (EndsWith(other["path"].get<std::string>(), "EndGamePopup/main/videoButton")) {
                EXPECT_FALSE(BoxOf(*button).Overlaps(BoxOf(other)));
            }
        }
        TearDownScene();

        // A tap on the very frame it shows closes the popup.
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}));
        LoseUntilNoThanks();
        ASSERT_TRUE(Click("noThankButton"));
        driver->Step();
        EXPECT_FALSE(EndGamePopup::I()->IsShown());
        TearDownScene();
    }
}

TEST_F(LayoutTest, LongNumbersFitTheirPillsOnTheHudTheCardsAndTheNewUnitPopup) {
    // Units of the highest levels have been reached: the cards show stats of five and six
    // digits ("58K", "5498"), the coins run into the hundreds of millions.
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        StartOn(shape,
                Rich(11, {Unit(MonsterType::Melee, 12, -2, 0), Unit(MonsterType::Melee, 12, -1, 0),
                          Unit(MonsterType::Ranged, 12, 0, 0)}));
        nlohmann::json hud = Dump();
        if (auto coins = One(hud, "coinContainer/coinText")) {
            ExpectFits(*coins, *One(hud, "topUI/coinContainer"));
        }
        for (const char* group : {"MeleeGroup", "RangedGroup"}) {
            std::string max = std::string(group) + "/buyMaxButton";
            if (auto button = One(hud, max)) {
                ExpectFits(*One(hud, max + "/buyMaxCost"), *button);
                ExpectFits(*One(hud, max + "/buyMaxLevel"), *button);
            }
            std::string main = std::string(group) + "/costText";
            ExpectFits(*One(hud, main), *One(hud, std::string(group) + "/mainButton"));
        }

        // Two equal units of the thirteenth level merge into the fourteenth, a new hero.
        DragCell({-2, 0}, {-1, 0});
        ASSERT_TRUE(StepUntil([this] { return Shown("NewUnitPopup/root/card"); }));
        StepSeconds(1.0);
        nlohmann::json popup = Dump();
        for (const char* stat : {"txtHP", "txtDamage"}) {
            std::string back = std::string("NewUnitPopup/root/card/body/") + stat + "Back";
            ExpectFits(*One(popup, back + "/" + stat), *One(popup, back));
        }
        ExpectFits(*One(popup, "videoButton/rewardNumber"),
                   *One(popup, "NewUnitPopup/root/videoButton"));
        TearDownScene();

        StartOn(shape, Rich(11, {Unit(MonsterType::Melee, 13, -2, 0),
                                 Unit(MonsterType::Ranged, 13, 0, 0)}));
        ASSERT_TRUE(Click("cardsButton"));
        StepSeconds(1.0);
        nlohmann::json cards = Dump();
        std::vector<nlohmann::json> shown = All(cards, "txtHPBack/txtHP");
        ASSERT_GE(shown.size(), 14u);
        int longOnes = 0;
        for (const char* stat : {"txtHP", "txtDamage"}) {
            for (const nlohmann::json& label : All(cards, std::string(stat) + "Back/" + stat)) {
                std::string path = label["path"].get<std::string>();
                std::string back = path.substr(0, path.rfind('/'));
                longOnes += label["text"].get<std::string>().size() >= 4 ? 1 : 0;
                ExpectFits(label, *One(cards, back));
            }
        }
        EXPECT_GE(longOnes, 10);
        TearDownScene();
    }
}

TEST_F(LayoutTest, AToastHasItsPillAndCoversNoButtonWhileItRises) {
    // Samples the toast's rise every tenth of a second until it has gone.
    auto expectClearOfButtons = [this] {
        ASSERT_EQ(hud().toastText->text, "REWARD VIDEO NOT AVAILABLE");
        EXPECT_GT(hud().toastText->backColor.a, 0.5f);
        int looked = 0;
        while (Shown("toastText")) {
            nlohmann::json dump = Dump();
            std::optional<nlohmann::json> toast = One(dump, "toastText");
            ASSERT_TRUE(toast);
            // The text with its pill's padding stays inside the toast's rectangle.
            EXPECT_LE((*toast)["textWidth"].get<float>() + 2.0f * hud().toastText->backPadding,
                      BoxOf(*toast).w + 0.5f);
            for (const nlohmann::json& e : dump) {
                if (e.contains("interactable") && e["active"].get<bool>()) {
                    EXPECT_FALSE(BoxOf(*toast).Overlaps(BoxOf(e)))
                        << "covers " << e["path"].get<std::string>();
                }
            }
            ++looked;
            StepSeconds(0.1);
        }
        EXPECT_GE(looked, 10);
    };
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        // No video loaded: the free-coins button tells so, over the HUD...
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}), false);
        ASSERT_TRUE(Click("inGameRewardVideoButton"));
        expectClearOfButtons();
        // ...and the end-of-level popup's video button, over the popup.
        LoseUntilNoThanks();
        StepSeconds(0.5);
        ASSERT_TRUE(Click("EndGamePopup/main/videoButton"));
        expectClearOfButtons();
        TearDownScene();
    }
}

TEST_F(LayoutTest, TheDueDayKeepsItsCaptionOnItsRibbonAndItsDotOffTheNeighbours) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}));
        ASSERT_TRUE(Click("dailyRewardGroup/button"));
        StepSeconds(1.0);
        nlohmann::json dump = Dump();
        std::optional<nlohmann::json> dot = One(dump, "units/day1/redDot/dot");
        std::optional<nlohmann::json> day1 = One(dump, "units/day1");
        ASSERT_TRUE(dot && day1);
        EXPECT_TRUE(BoxOf(*dot).Inside(BoxOf(*day1)));
        for (int day = 2; day <= 7; ++day) {
            std::optional<nlohmann::json> other = One(dump, "units/day" + std::to_string(day));
            ASSERT_TRUE(other);
            EXPECT_FALSE(BoxOf(*dot).Overlaps(BoxOf(*other))) << "touches day " << day;
        }
        // Each caption's middle lies on its ribbon's band (the pictures' band runs from 17 % to
        // 65 % of their height in the middle), the due day's as the others'.
        for (int day = 1; day <= 7; ++day) {
            std::string cell = "units/day" + std::to_string(day);
            Box title = BoxOf(*One(dump, cell + "/title"));
            Box caption = BoxOf(*One(dump, cell + "/dayLabel"));
            float middle = (caption.y + caption.h * 0.5f - title.y) / title.h;
            EXPECT_GT(middle, 0.25f) << cell;
            EXPECT_LT(middle, 0.6f) << cell;
        }
        TearDownScene();
    }
}

TEST_F(LayoutTest, TheCardsBackdropCoversTheWholeScreenFromItsFirstFrame) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}));
        ASSERT_TRUE(Click("cardsButton"));
        glm::vec2 canvas = ui().CanvasSize();
        // Sampled as the popup grows in from half size and once it stands.
        for (int step = 0; step < 3; ++step) {
            std::optional<nlohmann::json> back = One(Dump(), "CardPopup/background");
            ASSERT_TRUE(back);
            EXPECT_TRUE((Box{0, 0, canvas.x, canvas.y}).Inside(BoxOf(*back)))
                << BoxOf(*back) << " on a canvas of " << canvas.x << " x " << canvas.y;
            StepSeconds(0.15);
        }
        TearDownScene();
    }
}

TEST_F(LayoutTest, OnADesktopWindowTheHudKeepsThePhonesSizeAndLeavesTheMiddleFree) {
    auto fightButtonPixels = [this](const Shape& shape) {
        StartOn(shape, Saved(4, 0, {Unit(MonsterType::Melee, 0, 0, 0)}));
        nlohmann::json dump = Dump();
        float k = static_cast<float>(shape.window.x) / ui().CanvasSize().x;
        Box fight = BoxOf(*One(dump, "bot/startFightBtn"));
        Box level = BoxOf(*One(dump, "topUI/levelGroup"));
        Box idle = BoxOf(*One(dump, "topUI/idleRewardGroup"));
        Box cards = BoxOf(*One(dump, "bot/cardsButton"));
        // The left column's top and bottom groups stay apart.
        EXPECT_FALSE(idle.Overlaps(cards)) << idle << " and " << cards;
        TearDownScene();
        return glm::vec2(fight.h * k, level.h * k);
    };
    glm::vec2 phone = fightButtonPixels(SHAPES[0]);
    glm::vec2 desktop = fightButtonPixels(SHAPES[2]);
    // The window is 720 tall against the phone's 960: the HUD is drawn as large in pixels.
    EXPECT_NEAR(desktop.x, phone.x, phone.x * 0.05f);
    EXPECT_NEAR(desktop.y, phone.y, phone.y * 0.05f);
}

}  // namespace
