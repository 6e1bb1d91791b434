#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "HudFixture.h"
#include "battle/Cell.h"
#include "battle/Grabber.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/ui/Text.h"
#include "rewards/BattyReward.h"
#include "rewards/IdleReward.h"
#include "services/FakeAdProviders.h"
#include "ui/EndGamePopup.h"

namespace {

// The real game scene with a scripted ad SDK; the bat is released as the end of a level
// would release it.
class BattyRewardTest : public HudFixture {
protected:
    // Level 2 keeps the first-level tutorial out of the way.
    static UserData Army(int levelIndex = 1) {
        // One level-0 melee unit on cell (0, 1) and no coins, so coins found later can only have
        // been earned in the test.
        return Saved(levelIndex, 0, {Unit(MonsterType::Melee, 0, 0, 1)});
    }
    BattyReward& batty() { return *BattyReward::I(); }
    glm::vec3 BatPosition() { return batty().battyGO->transform().Position(); }
    bool Flying() { return batty().battyGO->ActiveInHierarchy(); }
    std::string Offer() { return batty().coin->text; }
};

TEST_F(BattyRewardTest, ReleasedTwiceTheBatKeepsItsOneFlightToAndFro) {
    Start(Army());
    ASSERT_FALSE(Flying());
    EXPECT_FALSE(Shown("BattyFlight/battyClickButton"));
    const glm::vec3 home = BatPosition();

    batty().ShowBattyGO();
    platform::Tween flight = batty().battyGOTween;
    EXPECT_TRUE(Flying());
    EXPECT_TRUE(Shown("BattyFlight/battyClickButton"));
    StepSeconds(2.5);
    EXPECT_NEAR(BatPosition().x, -2.5f, 0.05f) << "linear from -5 towards 5 over 10 s";

    batty().ShowBattyGO();
    EXPECT_EQ(batty().battyGOTween, flight) << "a flight in progress is not restarted";
    EXPECT_NEAR(BatPosition().x, -2.5f, 0.05f) << "from where it is";
    StepSeconds(10.0);
    EXPECT_NEAR(BatPosition().x, 2.5f, 0.05f) << "at the far end it turns back";
    EXPECT_FLOAT_EQ(BatPosition().y, home.y);
    EXPECT_FLOAT_EQ(BatPosition().z, home.z);

    // The tap target stays over the bat on screen.
    platform::Camera* camera = platform::Camera::Main(engine());
    glm::vec3 screen = camera->WorldToScreenPoint(BatPosition()).value();
    glm::vec2 target = ui().ScreenCentre(*ui().FindElement("BattyFlight/battyClickButton"));
    EXPECT_LT(glm::distance(target, glm::vec2(screen.x, screen.y)), 2.0f);
}

// The game's own road: a lost level's popup, closed, releases the bat over the replayed
// level; its fight sends the bat away.
TEST_F(BattyRewardTest, ClosingTheEndPopupOfALossReleasesTheBatUntilTheNextFight) {
    Start(Army());
    game().StartFight();
    KillAll(false);
    EndGamePopup& end = *EndGamePopup::I();
    // The popup and its button may take a while to appear after the last unit falls. The wait is
    // capped at 600 steps, so a popup that does not come fails the assertion below instead of
    // hanging the test.
    for (int i = 0;
         i < 60 * 10 && !(end.IsShown() && end.noThankButton->sceneObject().ActiveSelf()); ++i) {
        driver->Step();
    }
    ASSERT_TRUE(end.IsShown());
    EXPECT_FALSE(Flying());
    StepSeconds(0.5);  // the button grows in
    driver->Click(ui().ScreenCentre(end.noThankButton->sceneObject()));
    driver->Step();
    ASSERT_FALSE(end.IsShown());
    WaitForPrepare();
    EXPECT_TRUE(Flying());
    EXPECT_TRUE(batty().battyGOTween.IsActive());
    ASSERT_TRUE(Click("startFightBtn"));
    EXPECT_FALSE(Flying());
}

TEST_F(BattyRewardTest, TheFightSendsTheBatAwayButLeavesItsOpenPopup) {
    Start(Army());
    batty().ShowBattyGO();
    driver->Step();
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    EXPECT_TRUE(Shown("BattyReward/popup"));
    StepSeconds(1.0);
    EXPECT_TRUE(Flying()) << "the bat keeps flying while its popup is open";

    // The popup's backdrop takes the press meant for the fight button under it; a fight
    // started all the same (the HUD's handler) sends the bat away and leaves the popup.
    ASSERT_TRUE(Click("startFightBtn"));
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
    UIManager::I()->StartFight();
    driver->Step();
    ASSERT_EQ(game().Stage(), GameStage::Fight);
    EXPECT_FALSE(Flying());
    EXPECT_FALSE(Shown("BattyFlight/battyClickButton"));
    EXPECT_FALSE(batty().battyGOTween.IsActive());
    EXPECT_TRUE(Shown("BattyReward/popup"));
    ASSERT_TRUE(Click("BattyReward/popup/closeButton"));
    EXPECT_FALSE(Shown("BattyReward/popup"));

    // Stopping a bat that is not flying does nothing; it can be released again.
    batty().StopBattyGO();
    batty().ShowBattyGO();
    EXPECT_TRUE(Flying());
    EXPECT_NEAR(BatPosition().x, -5.0f, 0.05f);
}

TEST_F(BattyRewardTest, TwelveLevelRewardsAreOfferedAndPaidForEveryCompletedVideo) {
    // The first level pays 1000.
    StartWithVideo(Saved(0, 500, {Unit(MonsterType::Melee, 1, 0, 1)}), true);
    ASSERT_EQ(UserData::Cache()->GetReward(true), 1000);
    batty().ShowBattyGO();
    driver->Step();
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    StepSeconds(BattyReward::ANIM_TIME);
    EXPECT_EQ(Offer(), "+12K");
    EXPECT_FLOAT_EQ(batty().popup->transform().LocalScale().x, 1.0f);

    ASSERT_TRUE(Click("BattyReward/popup/videoButton"));
    EXPECT_FALSE(Shown("BattyReward/popup")) << "the popup closes as the video starts";
    ASSERT_EQ(sdk->shows.size(), 1u);
    sdk->EarnReward();
    sdk->Dismiss();
    driver->Step(4);
    EXPECT_EQ(UserData::Load()->coin, 12500);
    StepSeconds(2.0);
    EXPECT_EQ(hud().coinText->text, "12K") << "the counter runs up to the new coins";

    // The bat is still there: a second video pays again.
    EXPECT_TRUE(Flying());
    sdk->AnswerLoaded();
    driver->Step();
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    ASSERT_TRUE(Click("BattyReward/popup/videoButton"));
    sdk->EarnReward();
    sdk->Dismiss();
    driver->Step(8);
    EXPECT_EQ(UserData::Load()->coin, 24500);

    const platform::ScriptedAnalyticsService::Event paid{
        "ads_completed",
        {platform::AnalyticsParameter("level", 1), platform::AnalyticsParameter("coin", 12000),
         platform::AnalyticsParameter("why", "BattyReward")}};
    const auto& events = engine().System<platform::AnalyticsSystem>().Scripted()->Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), paid), 2);
}

TEST_F(BattyRewardTest, WithoutAVideoTheToastShowsAndThePopupCloses) {
    StartWithVideo(Army(), false);
    batty().ShowBattyGO();
    driver->Step();
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    ASSERT_TRUE(Click("BattyReward/popup/videoButton"));
    EXPECT_FALSE(Shown("BattyReward/popup"));
    ASSERT_TRUE(Shown("toastText"));
    EXPECT_EQ(hud().toastText->text, "REWARD VIDEO NOT AVAILABLE");
    EXPECT_EQ(UserData::Load()->coin, 0);
    EXPECT_TRUE(sdk->shows.empty());
}

// A press on the bat where it flies over a unit never picks the unit up, while the same
// press without the bat does; a tap there opens the popup.
TEST_F(BattyRewardTest, APressOnTheBatOverAUnitStartsNoDragAndATapOpensThePopup) {
    const glm::ivec2 cell{0, 1};
    const glm::vec3 overUnit = Cell::ToRealPos(cell) + glm::vec3(0.0f, 0.4f, 0.0f);
    for (bool withBat : {true, false}) {
        SCOPED_TRACE(withBat ? "with the bat" : "without the bat");
        TearDownScene();
        Start(Army());
        // The bat flies just in front of the unit's body and reaches its column after 5 s.
        batty().battyGO->transform().SetPosition(overUnit);
        // The flight drives only x, from -5 at one unit a second, and keeps the y and z given
        // above; that is how the bat comes to pass in front of the unit.
        batty().ShowBattyGO();
        StepSeconds(5.0);
        if (!withBat) {
            // Stopped only after the same five seconds, so the two passes differ in nothing but
            // the bat.
            batty().StopBattyGO();
        }
        platform::Camera* camera = platform::Camera::Main(engine());
        auto screen = [camera](glm::vec3 world) {
            glm::vec3 s = camera->WorldToScreenPoint(world).value();
            return glm::vec2(s.x, s.y);
        };
        const glm::vec2 to = screen(Cell::ToRealPos({2, 2}));
        driver->PointerDown(screen(overUnit));
        driver->Step();
        Grabber* grabber = engine().FindFirstComponent<Grabber>();
        EXPECT_EQ(static_cast<bool>(grabber->SelectedMonster()), !withBat);
        driver->PointerMove(to);
        driver->Step();
        driver->PointerUp(to);
        driver->Step(2);
        // Without the bat the drag has carried the unit off this cell, which proves that the same
        // press does land on a unit.
        EXPECT_EQ(static_cast<bool>(UnitAt(cell)), withBat) << "the unit stays on its cell";
        EXPECT_FALSE(Shown("BattyReward/popup")) << "released away from the bat";
        if (withBat) {
            // The bat has flown on during the drag, so its position is read anew for the tap.
            driver->Click(screen(BatPosition()));
            driver->Step();
            EXPECT_TRUE(Shown("BattyReward/popup"));
            EXPECT_TRUE(UnitAt(cell));
        }
    }
}

// The popup dims what is behind it as the other popups do; the flying bat is drawn over the
// HUD's buttons and under every popup, by a camera of its own.
TEST_F(BattyRewardTest, ThePopupDimsTheBoardAndTheBatFliesBetweenTheHudAndThePopups) {
    Start(Army(4));
    IdleReward::I()->Show();
    StepSeconds(1.0);
    const glm::vec4 popupBackdrop = IdleReward::I()->background->color;
    IdleReward::I()->Hide();
    StepSeconds(1.0);

    batty().ShowBattyGO();
    driver->Step();
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    const float x = BatPosition().x;
    StepSeconds(1.0);
    ASSERT_TRUE(Shown("BattyReward/background"));
    EXPECT_EQ(batty().background->color, popupBackdrop);
    EXPECT_NE(BatPosition().x, x) << "the bat flies on under it";

    size_t picture = Place("UI/BattyFlight/battyClickButton/batPicture")->order;
    for (const auto& e : ui().DumpTree()) {
        std::string path = e["path"];
        if (path.rfind("UI/bot/", 0) == 0 || path.rfind("UI/topUI/", 0) == 0) {
            EXPECT_GT(picture, Place(path)->order) << "drawn over " << path;
        }
    }
    for (const char* popup :
         {"UI/BattyReward/background", "UI/BattyReward/popup", "UI/CardPopup", "UI/SettingPopup",
          "UI/EndGamePopup", "UI/NewUnitPopup", "UI/DailyRewardPopup", "UI/IdleRewardPopup"}) {
        EXPECT_LT(picture, Place(popup)->order) << "drawn under " << popup;
    }
    // Only the bat's camera draws the bat, into the picture the UI shows.
    const uint32_t bat = 1u << BattyReward::LAYER;
    EXPECT_EQ(platform::Camera::Main(engine())->cullingMask & bat, 0u);
    EXPECT_EQ(batty().batCamera->cullingMask, bat);
    for (auto* d : batty().battyGO->GetComponentsInChildren<platform::Drawable>(true)) {
        EXPECT_EQ(d->layer, BattyReward::LAYER);
    }
    EXPECT_EQ(batty().batPicture->transform().Position(),
              batty().battyClickButton->transform().Position());

    // Closed, the backdrop goes with it.
    ASSERT_TRUE(Click("BattyReward/popup/closeButton"));
    EXPECT_FALSE(Shown("BattyReward/background"));
    EXPECT_FALSE(Shown("BattyReward/popup"));
    EXPECT_TRUE(Flying());
}

}  // namespace
