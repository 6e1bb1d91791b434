// The back key in a player's game (no developer tools): it closes the topmost popup as its
// close button would, one per press, and does nothing on the bare board.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "devtools/CheatPopup.h"
#include "devtools/DevOverlay.h"
#include "platform/ui/Button.h"
#include "rewards/BattyReward.h"
#include "rewards/DailyReward.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"

namespace {

// Runs the HUD as a player has it and gives the tests one way to press the back key and let its
// effect finish.
class BackKeyTest : public HudFixture {
protected:
    // Set in the constructor because each test calls `Start` later, and the scene has to open with
    // this option.
    BackKeyTest() { sceneOptions.developerTools = false; }
    void Back() {
        driver->PressKey(platform::Key::Escape);
        driver->Step();
        StepSeconds(0.5);  // the closing animations
    }
};

TEST_F(BackKeyTest, OnTheBareBoardNothingHappensAndThereAreNoDeveloperTools) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    EXPECT_EQ(engine().FindFirstComponent<CheatPopup>(), nullptr);
    EXPECT_EQ(engine().FindFirstComponent<DevOverlay>(), nullptr);
    Back();
    for (const char* popup : {"CardPopup", "SettingPopup/popup", "BattyReward/popup",
                              "DailyRewardPopup/DailyReward", "EndGamePopup", "cheatPopup"}) {
        EXPECT_FALSE(Shown(popup)) << popup;
    }
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
    // A press on the bare board must leave nothing behind that blocks input, so the fight has to
    // start from the button.
    EXPECT_TRUE(Click("startFightBtn")) << "the board still plays";
    EXPECT_EQ(game().Stage(), GameStage::Fight);
}

TEST_F(BackKeyTest, ItClosesTheTopmostPopupFirstThenTheOneUnder) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    BattyReward::I()->ShowBattyGO();
    driver->Step();
    // The batty popup is opened through its flying button, and the calendar is shown after it, so
    // that both are open at once.
    ASSERT_TRUE(Click("BattyFlight/battyClickButton"));
    DailyReward::I()->Show();
    StepSeconds(0.5);
    ASSERT_TRUE(Shown("BattyReward/popup"));
    ASSERT_TRUE(Shown("DailyRewardPopup/DailyReward"));

    Back();
    EXPECT_FALSE(Shown("DailyRewardPopup/DailyReward")) << "the calendar draws on top";
    EXPECT_TRUE(Shown("BattyReward/popup"));
    Back();
    EXPECT_FALSE(Shown("BattyReward/popup"));
    EXPECT_FALSE(Shown("BattyReward/background"));
    // With both popups gone, a third press meets the bare board and must leave the stage alone.
    Back();
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
}

TEST_F(BackKeyTest, TheNewUnitPopupClosesIntoTheCardsButton) {
    Start(Saved(3, 100, {Unit(MonsterType::Melee, 0, 0, 0)}));
    NewUnitPopup::I()->Show(MonsterType::Ranged, 1);
    // Waits just past the opening animation, so the press meets a popup that is fully open.
    StepSeconds(NewUnitPopup::ANIM_TIME + 0.05);
    ASSERT_TRUE(Shown("NewUnitPopup/root"));
    Back();
    EXPECT_FALSE(Shown("NewUnitPopup/root"));
    EXPECT_FALSE(Shown("NewUnitPopup/closeButton"));
}

TEST_F(BackKeyTest, TheEndPopupClosesAsNoThanksDoesOnceThatButtonShows) {
    // The index is 0-based, so 1 means level 2 is played and the win leads to level 3.
    Start(Saved(1, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    game().StartFight();
    KillAll(true);
    EndGamePopup& end = *EndGamePopup::I();
    // Bounded at 600 frames, so a popup that never comes fails the assertion below and does not
    // hang the test.
    for (int i = 0; i < 60 * 10 && !end.IsShown(); ++i) {
        driver->Step();
    }
    ASSERT_TRUE(end.IsShown());
    // This press comes before the no-thanks button is shown, so it has nothing to stand in for and
    // must be ignored.
    Back();
    EXPECT_TRUE(end.IsShown()) << "no way out is shown yet";
    // The button appears some time after the popup, so it gets a bounded wait of its own before
    // the second press.
    for (int i = 0; i < 60 * 10 && !end.noThankButton->sceneObject().ActiveSelf(); ++i) {
        driver->Step();
    }
    ASSERT_TRUE(end.noThankButton->sceneObject().ActiveSelf());
    Back();
    EXPECT_FALSE(end.IsShown());
    EXPECT_TRUE(Shown("bot"));
    // Closing the popup leads back to the board; the level is read only once the prepare stage has
    // been reached.
    WaitForPrepare();
    EXPECT_EQ(game().Level(), 3) << "won on level 2: the next level";
}

}  // namespace
