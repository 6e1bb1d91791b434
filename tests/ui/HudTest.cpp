/*
 * Plays the HUD of the real game scene and checks what the player sees against the stored player
 * record. A test starts the scene from a fresh or a prepared save, clicks controls by the end of
 * their path, steps frames and then reads labels, active elements and UserData's cache. Tests that
 * loop over saves tear the scene down after each case, because the next Start needs a clean one.
 * Expected prices come from UserData's own cost calculation, on the running record or on a probe
 * with the same army, so they follow the game's data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "battle/Grabber.h"
#include "framework/LocalData.h"
#include "framework/Utils.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "ui/EndGamePopup.h"

namespace {

using HudTest = HudFixture;

// Reads the leading digits of a label and throws when there are none. A shortened label such as
// "10K" would give 10, so it suits only amounts that are shown in full.
int64_t Number(const std::string& text) {
    return std::stoll(text);
}

// A fresh game played exactly as the first-level tutorial asks wins the first level.
TEST_F(HudTest, TheTutorialLeadsANewPlayerThroughTheFirstLevelToAWin) {
    Start();
    driver->Step(2);
    // The hand points at the middle of the control's upper edge.
    auto near = [&](const std::string& button) {
        // Rect is in the control's own space with y pointing up, so r.x + r.z / 2 is the middle of
        // its width and r.y + r.w its upper edge. TransformPoint brings that point into the space
        // of the hand's position. The control has to be active, since the element found is used
        // without a check.
        glm::vec3 hand = hud().clickHandTutorial->transform().Position();
        platform::SceneObject* b = ui().FindElement(button);
        glm::vec4 r = b->GetComponent<platform::ui::RectTransform>()->Rect();
        glm::vec3 at = b->transform().TransformPoint({r.x + r.z * 0.5f, r.y + r.w, 0.0f});
        return glm::distance(hand, at) < 1.0f;
    };
    EXPECT_TRUE(Shown("clickHandTutorial"));
    EXPECT_TRUE(near("MeleeGroup/mainButton"));
    EXPECT_FALSE(Shown("RangedGroup/mainButton"));
    EXPECT_FALSE(Shown("startFightBtn"));
    EXPECT_FALSE(Shown("topUI"));
    // Units cannot be dragged while the tutorial still asks for purchases; the lock goes once both
    // buttons have been used.
    EXPECT_TRUE(Grabber::lockMove);

    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    driver->Step();
    EXPECT_FALSE(Shown("MeleeGroup/mainButton"));
    EXPECT_TRUE(near("RangedGroup/mainButton"));

    ASSERT_TRUE(Click("RangedGroup/mainButton"));
    driver->Step();
    EXPECT_TRUE(Shown("dragTutorial"));
    EXPECT_FALSE(Shown("clickHandTutorial"));
    EXPECT_FALSE(Grabber::lockMove);
    ASSERT_EQ(UserData::Cache()->units.size(), 3u);

    // Moving a unit to an empty cell keeps three units of level 0: the hint stays.
    glm::ivec2 ranged = UserData::Cache()->units[2].xzPos;
    // Units are recorded in the order bought, so index 2 is the ranged one, and indices 0 and 1
    // are the two melee units that merge further down. The merge takes one record off the list:
    // three become two.
    DragCell(ranged, {2, 0});
    EXPECT_TRUE(Shown("dragTutorial"));
    // The two melee units merge.
    DragCell(UserData::Cache()->units[1].xzPos, UserData::Cache()->units[0].xzPos);
    ASSERT_EQ(UserData::Cache()->units.size(), 2u);
    driver->Step();
    EXPECT_FALSE(Shown("dragTutorial"));
    EXPECT_TRUE(near("startFightBtn"));

    ASSERT_TRUE(Click("startFightBtn"));
    driver->Step();
    ASSERT_EQ(game().Stage(), GameStage::Fight);
    EXPECT_FALSE(Shown("bot")) << "the bottom panel hides while the armies fight";
    EXPECT_TRUE(Shown("topUI"));
    EXPECT_FALSE(Shown("clickHandTutorial"));
    // At most 7200 frames, two minutes of play at 60 frames a second, so a fight that never ends
    // fails the assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 120 && game().Stage() == GameStage::Fight; ++i) {
        driver->Step();
    }
    ASSERT_EQ(game().Stage(), GameStage::End);
    StepSeconds(2.6);
    ASSERT_TRUE(EndGamePopup::I()->IsShown());
    EXPECT_TRUE(EndGamePopup::I()->IsWin()) << "the tutorial's army must win the first level";
}

// After a lost first level the army no longer matches the early steps: straight to the fight.
TEST_F(HudTest, TheTutorialSkipsToTheFightButtonForAnArmyBuiltAlready) {
    // One melee unit of level 1 and one ranged unit of level 0 is the army left after the
    // tutorial's purchases and merge, so only its last step, the fight button, remains.
    Start(Saved(0, 0, {Unit(MonsterType::Melee, 1, 0, 2), Unit(MonsterType::Ranged, 0, 1, 2)}));
    driver->Step(5);
    EXPECT_FALSE(Grabber::lockMove);
    EXPECT_FALSE(Shown("dragTutorial"));
    EXPECT_TRUE(Shown("startFightBtn"));
    EXPECT_TRUE(Shown("clickHandTutorial"));
}

// A developer tool may leave the first level mid-tutorial: the HUD and dragging come back.
TEST_F(HudTest, LeavingTheFirstLevelEndsARunningTutorial) {
    Start();
    driver->Step(2);
    ASSERT_TRUE(Grabber::lockMove);
    // The level is left while dragging is still locked. The lock is a static member and outlasts
    // the level, so ending the tutorial has to clear it or the next level could not be arranged.
    game().NextLevel();
    WaitForPrepare();
    driver->Step(2);
    EXPECT_FALSE(Grabber::lockMove);
    EXPECT_FALSE(hud().TutorialRunning());
    EXPECT_TRUE(Shown("topUI"));
    EXPECT_TRUE(Shown("RangedGroup/mainButton"));
    EXPECT_FALSE(Shown("clickHandTutorial"));
}

TEST_F(HudTest, NoTutorialAfterTheFirstLevel) {
    Start(Saved(1, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
    driver->Step(5);
    EXPECT_FALSE(Shown("clickHandTutorial"));
    EXPECT_TRUE(Shown("topUI"));
    EXPECT_TRUE(Shown("MeleeGroup/mainButton"));
    EXPECT_TRUE(Shown("RangedGroup/mainButton"));
    EXPECT_TRUE(Shown("startFightBtn"));
}

TEST_F(HudTest, TheCoinCounterCountsFromAtLeastTenAndPulses) {
    Start(Saved(1, 500, {Unit(MonsterType::Melee, 0, 0, 2)}));
    // The start of 3 is raised to 10. One frame later the count has barely moved, hence the bounds
    // of 10 and 100.
    hud().TweenCoin(3, 500);
    driver->Step();
    int64_t first = Number(hud().coinText->text);
    EXPECT_GE(first, 10);
    EXPECT_LT(first, 100);
    StepSeconds(0.2);
    EXPECT_GT(hud().coinContainer->transform().LocalScale().x, 1.1f);
    // 1.5 s after the start both the count and the pulse must be over, with the container back at
    // exactly its normal size.
    StepSeconds(1.3);
    EXPECT_EQ(hud().coinText->text, "500");
    EXPECT_FLOAT_EQ(hud().coinContainer->transform().LocalScale().x, 1.0f);

    // Below ten the counter runs down from ten.
    hud().TweenCoin(0, 5);
    // The counter starts at 10 although the old amount was 0, and falls to 5, so after one frame
    // it lies between the two.
    driver->Step();
    EXPECT_LE(Number(hud().coinText->text), 10);
    EXPECT_GE(Number(hud().coinText->text), 5);
    StepSeconds(1.1);
    EXPECT_EQ(hud().coinText->text, "5");
}

TEST_F(HudTest, ASecondToastReplacesTheFirstAndStartsAgainAtTheBottom) {
    Start(Saved(1, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
    hud().ShowToastText("FIRST");
    StepSeconds(0.6);
    // The second toast comes while the first is still on its way. It has to begin again fully
    // transparent at y = -900, not go on from where the first had got to.
    hud().ShowToastText("SECOND");
    platform::ui::Text& toast = *hud().toastText;
    EXPECT_EQ(toast.text, "SECOND");
    EXPECT_FLOAT_EQ(toast.color.a, 0.0f);
    EXPECT_FLOAT_EQ(toast.transform().LocalPosition().y, -900.0f);
    StepSeconds(0.6);
    // By now the first toast would be 1.2 s old. The second must still be up, so the first one's
    // ending may not hide it; its own ending comes within the next 0.7 s.
    EXPECT_TRUE(Shown("toastText"));
    EXPECT_GT(toast.transform().LocalPosition().y, -900.0f);
    StepSeconds(0.7);
    EXPECT_FALSE(Shown("toastText"));
}

TEST_F(HudTest, TheTopPanelMovesUnderANotchOfMoreThanTwoPercent) {
    struct Case {
        float insetPixels;
        bool moved;
    };
    // 2 % of a 1000-pixel screen is 20 pixels; a pixel of a 500-pixel-wide screen is 2.16
    // canvas units (1080 wide).
    for (const Case& c :
         {Case{0.0f, false}, Case{20.0f, false}, Case{21.0f, true}, Case{60.0f, true}}) {
        SCOPED_TRACE(c.insetPixels);
        // Screen size and inset are set before Start, so the HUD finds them when it lays itself
        // out.
        engine().SetScreenSize({500, 1000});
        engine().System<platform::ui::UISystem>().SetSafeAreaTop(c.insetPixels);
        Start(Saved(1, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
        auto* rt = hud().topUI->GetComponent<platform::ui::RectTransform>();
        // Exactly 2 % leaves the panel in place; 21 pixels move it down by the whole inset, 21 x
        // 2.16 = 45.36 canvas units, not just by the part above the limit.
        float below = c.moved ? c.insetPixels * 2.16f : 0.0f;
        EXPECT_NEAR(rt->OffsetMax().y, -below, 1e-3f);
        EXPECT_NEAR(rt->OffsetMax().y - rt->OffsetMin().y, 560.0f, 1e-3f) << "height kept";
        EXPECT_NEAR(hud().settingPopupRect->OffsetMax().y, -below, 1e-3f);
        TearDownScene();
    }
}

TEST_F(HudTest, TheProgressBarAndRingsFollowTheLevel) {
    Start(Saved(1, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
    UIManager& h = hud();
    auto colourOf = [&](size_t k) { return h.arrProgressBarIcon[k]->color; };
    // The bar shows nine levels at a time. Index 8 is the last of the first group: icons 0 to 7
    // have the colour of levels done and icon 8 that of the current one. The label counts from 1.
    h.SetLevelUI(8, 60);
    EXPECT_EQ(h.levelText->text, "9/60");
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(colourOf(k), h.arrProgressBarColor[0]) << k;
    }
    EXPECT_EQ(colourOf(8), h.arrProgressBarColor[1]);
    EXPECT_EQ(h.arrBoxRingIcon[0]->sprite, h.arrBoxRingIconSprite[0]);
    EXPECT_EQ(h.arrBoxRingIcon[1]->sprite, h.arrBoxRingIconSprite[1]);
    // Index 9 opens the second group: 9 / 9 = 1 picks the pictures, 9 % 9 = 0 the current icon,
    // and the eight others take the colour of levels still ahead. The rings show the picture of
    // this group and of the next.
    h.SetLevelUI(9, 60);
    EXPECT_EQ(colourOf(0), h.arrProgressBarColor[1]);
    for (size_t k = 1; k < 9; ++k) {
        EXPECT_EQ(colourOf(k), h.arrProgressBarColor[2]) << k;
    }
    EXPECT_EQ(h.arrBoxRingIcon[0]->sprite, h.arrBoxRingIconSprite[1]);
    EXPECT_EQ(h.arrBoxRingIcon[1]->sprite, h.arrBoxRingIconSprite[2]);
    // The pictures cycle: group 3 is followed by group 0 again with four pictures.
    h.SetLevelUI(27, 60);
    EXPECT_EQ(h.arrBoxRingIcon[1]->sprite, h.arrBoxRingIconSprite[0]);
}

TEST_F(HudTest, TheRewardIconsShowFromTheirLevels) {
    struct Case {
        int levelIndex;
        bool daily;
        bool idle;
    };
    // Indices count from 0: the daily reward's icon appears from level 4 and the idle reward's
    // from level 5.
    for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{4, true, true}}) {
        SCOPED_TRACE(c.levelIndex);
        Start(Saved(c.levelIndex, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
        EXPECT_EQ(Shown("dailyRewardGroup"), c.daily);
        EXPECT_EQ(Shown("idleRewardGroup"), c.idle);
        TearDownScene();
    }
}

// A board of `count` units: melee of level `meleeLevel` and one ranged unit of `rangedLevel`.
std::vector<MonsterIngameData> Board(size_t count, int meleeLevel, int rangedLevel) {
    // The ranged unit is always the first record, at cell (-2, 0), and tests rely on it being
    // units[0]. The melee units fill the rest of the 5 x 3 board row by row, so a count above 15
    // still gives 15 units.
    std::vector<MonsterIngameData> units;
    units.push_back(Unit(MonsterType::Ranged, rangedLevel, -2, 0));
    for (int y = 0; y < 3 && units.size() < count; ++y) {
        for (int x = -2; x <= 2 && units.size() < count; ++x) {
            if (x == -2 && y == 0) {
                continue;
            }
            units.push_back(Unit(MonsterType::Melee, meleeLevel, x, y));
        }
    }
    return units;
}

TEST_F(HudTest, TheMainButtonsBuyOnAFreeCellAndUpgradeTheWeakestOnAFullBoard) {
    // 14 units: a purchase.
    Start(Saved(1, 1000000, Board(14, 3, 3)));
    // One of the 15 cells is still free, so the button buys and shows no upgrade icon.
    EXPECT_FALSE(Shown("MeleeGroup/upgradeIcon"));
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    EXPECT_EQ(UserData::Cache()->units.size(), 15u);
    TearDownScene();

    // 15 units whose weakest is the ranged level 2: only the ranged group upgrades.
    Start(Saved(1, 1000000, Board(15, 3, 2)));
    const UserData& data = *UserData::Cache();
    EXPECT_FALSE(Shown("MeleeGroup/upgradeIcon"));
    // The melee units are all of level 3, above the weakest, so their group keeps showing the
    // price of a new unit. The ranged group shows the price of upgrading from level 2.
    EXPECT_EQ(hud().spawnGroupUIs[0].costText->text,
              Corvane::Utils::NumberToKMB(data.CalCost(MonsterType::Melee)));
    EXPECT_TRUE(Shown("RangedGroup/upgradeIcon"));
    EXPECT_EQ(hud().spawnGroupUIs[1].costText->text,
              Corvane::Utils::NumberToKMB(data.CalCost(MonsterType::Ranged, 2)));
    int64_t coins = data.coin;
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    EXPECT_EQ(UserData::Cache()->coin, coins) << "no melee target: nothing happens";
    // The price is taken before the click, because the upgrade changes the army it is calculated
    // from.
    int64_t price = UserData::Cache()->CalCost(MonsterType::Ranged, 2);
    ASSERT_TRUE(Click("RangedGroup/mainButton"));
    EXPECT_EQ(UserData::Cache()->coin, coins - price);
    // The unit upgraded in place is the ranged one that Board puts first: level 2 becomes 3.
    EXPECT_EQ(UserData::Cache()->units[0].level, 3);
}

// Every purchase stores the player record once per change it makes, never once more: a save
// the journal of a run would not expect, or a change left unsaved, shows in the count.
TEST_F(HudTest, APurchaseOrUpgradeStoresTheRecordOncePerChange) {
    struct Case {
        const char* name;
        UserData saved;
        const char* click;
        size_t saves;
        size_t units;
    };
    const int64_t rich = 1000000;
    // A purchase adds a unit; an upgrade keeps all 15 and stores twice. The two refused clicks
    // must store nothing, as nothing in the record has changed.
    for (const Case& c : {
             Case{"a purchase", Saved(1, rich, {Unit(MonsterType::Melee, 0, 0, 2)}),
                  "MeleeGroup/mainButton", 1, 2},
             // The army, then the price.
             Case{"an upgrade", Saved(1, rich, Board(15, 3, 2)), "RangedGroup/mainButton", 2, 15},
             Case{"no target to upgrade", Saved(1, rich, Board(15, 3, 2)), "MeleeGroup/mainButton",
                  0, 15},
             Case{"coins short, no video", Saved(1, 0, {Unit(MonsterType::Melee, 0, 0, 2)}),
                  "MeleeGroup/mainButton", 0, 1},
             Case{"a level bought at once", Saved(1, rich, {Unit(MonsterType::Melee, 0, 0, 2)}),
                  "MeleeGroup/buyMaxButton", 1, 2},
         }) {
        SCOPED_TRACE(c.name);
        Start(c.saved);
        size_t saves = 0;
        // Installed after Start, so saves made while the scene comes up are not counted. Only
        // durable saves of the player record count; other classes pass through here as well.
        Corvane::LocalData::SetSaveObserver(
            [&saves](std::string_view className, std::string_view, bool durable) {
                saves += durable && className == UserData::CLASS_NAME ? 1 : 0;
            });
        ASSERT_TRUE(Click(c.click));
        // The observer holds a reference to the local counter, so it is taken off before the
        // counter goes out of scope, and before the teardown can add saves of its own.
        Corvane::LocalData::SetSaveObserver({});
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(UserData::Cache()->units.size(), c.units);
        TearDownScene();
    }
}

TEST_F(HudTest, ExactCoinsPayAndTooFewOfferAVideo) {
    // The probe holds the same level and army as the scene started below, so its price is the one
    // the HUD will ask, and the save gets exactly that many coins.
    UserData probe = Saved(1, 0, {Unit(MonsterType::Melee, 0, 0, 2)});
    int64_t price = probe.CalCost(MonsterType::Melee);
    Start(Saved(1, price, {Unit(MonsterType::Melee, 0, 0, 2)}));
    EXPECT_TRUE(Shown("MeleeGroup/coinIcon"));
    EXPECT_FALSE(Shown("MeleeGroup/videoIcon"));
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    EXPECT_EQ(UserData::Cache()->coin, 0);
    EXPECT_EQ(UserData::Cache()->units.size(), 2u);
    // With no coins left the button changes from a price to a free unit for a video.
    EXPECT_TRUE(Shown("MeleeGroup/videoIcon"));
    EXPECT_EQ(hud().spawnGroupUIs[0].costText->text, "FREE");
    // No video can be shown in this build: the player is told.
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    EXPECT_EQ(hud().toastText->text, "REWARD VIDEO NOT AVAILABLE");
    EXPECT_EQ(UserData::Cache()->units.size(), 2u);
}

TEST_F(HudTest, TheBuyMaxButtonOffersTheDearestLevelTheCoinsReach) {
    UserData probe = Saved(1, 0, {Unit(MonsterType::Melee, 0, 0, 2)});
    int64_t cost4 = probe.CalCost(MonsterType::Melee, 4);
    int64_t cost5 = probe.CalCost(MonsterType::Melee, 5);
    int levels = 14;
    int64_t costLast = probe.CalCost(MonsterType::Melee, levels - 1);
    struct Case {
        int64_t coins;
        int offered;  // -1: hidden
    };
    // One coin under the price of level index 4 offers nothing. From that price up to one coin
    // under the next the offer stays at 4, and the price of the last level offers index 13.
    for (const Case& c :
         {Case{cost4 - 1, -1}, Case{cost4, 4}, Case{cost5 - 1, 4}, Case{costLast, levels - 1}}) {
        SCOPED_TRACE(c.coins);
        probe.coin = c.coins;
        // BuyMaxLevel returns the highest level the coins reach, even a low one. The button needs
        // at least index 4, so lower results count as hidden here.
        EXPECT_EQ(UIManager::BuyMaxLevel(probe, MonsterType::Melee, levels) >= 4
                      ? UIManager::BuyMaxLevel(probe, MonsterType::Melee, levels)
                      : -1,
                  c.offered);
        Start(Saved(1, c.coins, {Unit(MonsterType::Melee, 0, 0, 2)}));
        EXPECT_EQ(Shown("MeleeGroup/buyMaxButton"), c.offered >= 0);
        if (c.offered >= 0) {
            EXPECT_EQ(hud().spawnGroupUIs[0].buyMaxCost->text,
                      Corvane::Utils::NumberToKMB(probe.CalCost(MonsterType::Melee, c.offered)));
            // The label counts from 1: index 4 reads "MAX LV 5".
            EXPECT_EQ(hud().spawnGroupUIs[0].buyMaxLevel->text,
                      "MAX LV " + std::to_string(c.offered + 1));
            ASSERT_TRUE(Click("MeleeGroup/buyMaxButton"));
            ASSERT_EQ(UserData::Cache()->units.size(), 2u);
            // The saved unit is record 0, so the new one is record 1 and has the offered level
            // from the start, without merging.
            EXPECT_EQ(UserData::Cache()->units[1].level, c.offered);
        }
        TearDownScene();
    }
    // A kind with four levels or fewer never shows it.
    probe.coin = INT64_MAX / 4;
    // With four levels the highest index is 3, below the 4 the button needs, however many coins
    // there are.
    EXPECT_EQ(UIManager::BuyMaxLevel(probe, MonsterType::Melee, 4), 3);
}

TEST_F(HudTest, AVideoUnitGrantedAfterTheBoardFilledPlacesNothing) {
    Start(Saved(1, 0, Board(15, 1, 1)));
    // Called directly, as if the board had filled up while the video ran. No unit may be added,
    // but the watched video is still reported.
    hud().OnSpawnVideoCompleted(MonsterType::Melee, 0);
    EXPECT_EQ(UserData::Cache()->units.size(), 15u);
    bool logged = false;
    // The whole queue is searched, since other events may stand before or after this one. Save
    // index 1 is reported as level 2.
    for (const auto& [name, parameters] : AnalyticsManager::Queue()) {
        logged = logged ||
                 (name == "ads_completed" &&
                  parameters == std::vector<AnalyticsParameter>{{"level", 2}, {"why", "AddMelee"}});
    }
    EXPECT_TRUE(logged);
}

TEST_F(HudTest, TheCoinsVideoPaysThePriceOfTheDearerNewUnit) {
    Start(Saved(1, 0,
                {Unit(MonsterType::Melee, 0, 0, 2), Unit(MonsterType::Melee, 0, 1, 2),
                 Unit(MonsterType::Melee, 0, 2, 2)}));
    hud().OnRewardVideoCompleted();
    // The balance started at 0, so 800 is the whole payment.
    EXPECT_EQ(UserData::Cache()->coin, 800);
}

TEST_F(HudTest, TheCameraGoesToTheFightViewAndBack) {
    Start(Saved(1, 0, {Unit(MonsterType::Melee, 3, 0, 2)}));
    platform::Camera* cam = platform::Camera::Main(engine());
    glm::vec3 start = cam->transform().Position();
    EXPECT_EQ(start, hud().camStartPos);
    ASSERT_TRUE(Click("startFightBtn"));
    StepSeconds(1.1);
    // The fight view is a fixed offset from the start position. Both moves take at most 1.1 s, and
    // the return has to end where the camera began.
    glm::vec3 fight = hud().camStartPos + hud().camOffsetPos;
    EXPECT_LT(glm::distance(cam->transform().Position(), fight), 0.01f);
    hud().MoveCamera(false);
    StepSeconds(1.1);
    EXPECT_LT(glm::distance(cam->transform().Position(), start), 0.01f);
}

// The hand comes from above onto each control and covers neither its caption nor its price.
TEST_F(HudTest, TheTutorialsPointingHandLeavesCaptionsAndPricesInView) {
    Start();
    driver->Step(2);
    struct Step {
        const char* button;
        std::vector<const char*> readable;
    };
    // Place compares whole paths, unlike Click, which also accepts just the end of one; the full
    // path works for both.
    const std::vector<Step> steps = {
        {"UI/bot/MeleeGroup/mainButton",
         {"UI/bot/MeleeGroup/costText", "UI/bot/MeleeGroup/coinIcon",
          "UI/bot/MeleeGroup/mainButton/kindName"}},
        {"UI/bot/RangedGroup/mainButton",
         {"UI/bot/RangedGroup/costText", "UI/bot/RangedGroup/coinIcon",
          "UI/bot/RangedGroup/mainButton/kindName"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        // Over the hand's whole bob (0.9 s there and back).
        for (int frame = 0; frame < 60; frame += 4) {
            std::optional<Placed> hand = Place("UI/clickHandTutorial/hand");
            ASSERT_TRUE(hand);
            EXPECT_TRUE(Overlap(hand->rect, Place(step.button)->rect)) << "it points at it";
            for (const char* label : step.readable) {
                EXPECT_FALSE(Overlap(hand->rect, Place(label)->rect)) << label << " " << frame;
            }
            driver->Step(4);
        }
        // Using the button moves the tutorial on, which brings the hand to the control of the next
        // step.
        ASSERT_TRUE(Click(step.button));
        driver->Step();
    }
}

// The drag hint's hand slides between the two equal units, and follows them when moved.
TEST_F(HudTest, TheDragHandTravelsFromAUnitToItsTwinWhereverTheyStand) {
    Start();
    driver->Step(2);
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    driver->Step();
    ASSERT_TRUE(Click("RangedGroup/mainButton"));
    driver->Step();
    ASSERT_TRUE(Shown("dragTutorial/hand"));
    const platform::Camera* camera = platform::Camera::Main(engine());
    // Where a unit's body is on the canvas, from the unit as it stands.
    auto over = [&](glm::ivec2 cell) {
        // A point 0.6 above the unit's origin is projected to the screen and then to canvas units,
        // the space the hand is compared in.
        glm::vec3 body = UnitAt(cell)->transform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
        glm::vec3 s = camera->WorldToScreenPoint(body).value();
        return ui().ScreenToCanvas({s.x, s.y});
    };
    auto hand = [&] { return glm::vec2(hud().dragTutorialHand->transform().Position()); };
    // Over one loop: the hand rests on both units and stays on the line between them.
    auto watch = [&](glm::ivec2 a, glm::ivec2 b) {
        glm::vec2 pa = over(a);
        glm::vec2 pb = over(b);
        float nearA = 1e9f;
        float nearB = 1e9f;
        // Two frames more than one loop, so the hand passes both ends whatever point of the loop
        // it is at when the watch begins.
        int frames = static_cast<int>(UIManager::DRAG_HAND_LOOP_SECONDS * 60.0) + 2;
        for (int f = 0; f < frames; ++f) {
            driver->Step();
            glm::vec2 h = hand();
            nearA = std::min(nearA, glm::distance(h, pa));
            nearB = std::min(nearB, glm::distance(h, pb));
            glm::vec2 ab = pb - pa;
            // The share of the way from a to b at which the hand is nearest the line, held between
            // 0 and 1. With a at (0, 0), b at (200, 0) and the hand at (50, 1) it is 0.25, and the
            // distance from the line is 1, within the limit of 2.
            float along = glm::clamp(glm::dot(h - pa, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            EXPECT_LT(glm::distance(h, pa + along * ab), 2.0f) << "off the way on frame " << f;
        }
        EXPECT_LT(nearA, 2.0f);
        EXPECT_LT(nearB, 2.0f);
        // If the units stood almost on one spot, a hand at rest would satisfy the checks above, so
        // they must be well apart.
        EXPECT_GT(glm::distance(pa, pb), 100.0f) << "the units stand apart on screen";
    };
    const auto& units = UserData::Cache()->units;
    ASSERT_EQ(units.size(), 3u);
    // The cells are copied, because units refers to the live record and the drag below changes it.
    glm::ivec2 first = units[0].xzPos;
    glm::ivec2 second = units[1].xzPos;
    ASSERT_EQ(units[0].type, units[1].type);
    watch(first, second);
    // The bought twin moves to a far cell: the hand goes there now.
    glm::ivec2 moved{0, 0};
    // Takes the first free cell of the three. Should none be free, the assertion below checks the
    // starting value (0, 0) instead.
    for (glm::ivec2 cell : {glm::ivec2(2, 0), glm::ivec2(-2, 0), glm::ivec2(2, 1)}) {
        if (!UnitAt(cell)) {
            moved = cell;
            break;
        }
    }
    ASSERT_FALSE(UnitAt(moved)) << "an empty cell";
    // The target is empty, so the units do not merge: the equal pair remains and the hint has to
    // go on with new ends.
    DragCell(second, moved);
    ASSERT_TRUE(UnitAt(moved));
    ASSERT_TRUE(Shown("dragTutorial/hand"));
    watch(first, moved);
}

}  // namespace
