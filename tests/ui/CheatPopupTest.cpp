/*
 * Drives the cheat panel with the back key and pointer clicks, then compares what its label shows,
 * what the save holds and what the running scene does. The save counts levels from 0 while the
 * label counts from 1. Level and coin changes reach the save at once, but a changed level reaches
 * the scene only when Done reloads it.
 */
#include "devtools/CheatPopup.h"

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "framework/Utils.h"
#include "platform/ui/Text.h"

namespace {

// The cheat panel of the real game scene, opened with the back key and pressed through the
// pointer.
class CheatPopupTest : public HudFixture {
protected:
    void Open() {
        driver->PressKey(platform::Key::Escape);
        driver->Step();
    }
    // Looked up on every call because Done can load the scene again, which replaces the panel.
    CheatPopup& cheat() { return *engine().FindFirstComponent<CheatPopup>(); }
    std::string LevelShown() { return cheat().levelText->text; }
};

TEST_F(CheatPopupTest, HiddenAtStartAndOpenedByTheBackKeyOverTheHud) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    EXPECT_FALSE(Shown("cheatPopup"));
    EXPECT_FALSE(Click("IncLevel")) << "nothing of the panel takes presses while hidden";
    Open();
    EXPECT_TRUE(Shown("cheatPopup"));
    EXPECT_EQ(LevelShown(), "5");
    // The back key again while open changes nothing.
    ASSERT_TRUE(Click("IncLevel"));
    Open();
    // The flag set by the level change has to survive the second key press.
    EXPECT_TRUE(cheat().NeedReload()) << "a second back press does not reopen the panel";
    EXPECT_EQ(UserData::Load()->level, 5);
}

TEST_F(CheatPopupTest, OneBillionCoinsAreSavedAndShownAtOnce) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    Open();
    ASSERT_TRUE(Click("Add1BCoin"));
    EXPECT_EQ(UserData::Load()->coin, 250 + CheatPopup::CHEAT_COINS);
    EXPECT_EQ(hud().coinText->text, Corvane::Utils::NumberToKMB(250 + CheatPopup::CHEAT_COINS));
    EXPECT_FALSE(cheat().NeedReload());
}

TEST_F(CheatPopupTest, TwoLevelUpsAndDoneReloadTheSceneAtTheNewLevel) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    Open();
    ASSERT_TRUE(Click("IncLevel"));
    EXPECT_EQ(LevelShown(), "6");
    ASSERT_TRUE(Click("IncLevel"));
    EXPECT_EQ(LevelShown(), "7");
    ASSERT_TRUE(Click("DecLevel"));
    // The save goes 4, 5, 6, 5, 6 over the four clicks, so the label ends at 7.
    ASSERT_TRUE(Click("IncLevel"));
    // Taken before Done: the reference turns empty when the old scene's manager is destroyed,
    // which is how the test tells a reload from a mere hide.
    platform::Ref<GameManager> before = GameManager::I();
    ASSERT_TRUE(Click("Done"));
    WaitForPrepare();
    EXPECT_FALSE(before) << "the scene was loaded again";
    EXPECT_EQ(game().Level(), 7);
    EXPECT_EQ(UserData::Load()->level, 6);
    EXPECT_FALSE(Shown("cheatPopup")) << "the new scene's panel starts hidden";
}

TEST_F(CheatPopupTest, DoneWithoutALevelChangeOnlyHidesAndLevelZeroIsTheFloor) {
    Start(Saved(0, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    Open();
    // Already at the lowest level, so the click changes nothing and leaves no reload to do.
    ASSERT_TRUE(Click("DecLevel"));
    EXPECT_EQ(UserData::Load()->level, 0);
    EXPECT_EQ(LevelShown(), "1");
    EXPECT_FALSE(cheat().NeedReload());
    platform::Ref<GameManager> before = GameManager::I();
    ASSERT_TRUE(Click("Done"));
    // Gives a reload the frames to happen before the old reference is checked.
    driver->Step(2);
    EXPECT_TRUE(before) << "no reload";
    EXPECT_FALSE(Shown("cheatPopup"));
}

TEST_F(CheatPopupTest, TheHudHidesAndShowsAgain) {
    Start(Saved(4, 250, {Unit(MonsterType::Melee, 0, 0, 2)}));
    Open();
    ASSERT_TRUE(Shown("MeleeGroup/mainButton"));
    ASSERT_TRUE(Click("ShowHideUI"));
    EXPECT_FALSE(Shown("MeleeGroup/mainButton"));
    EXPECT_TRUE(Shown("cheatPopup")) << "the panel stays";
    ASSERT_TRUE(Click("ShowHideUI"));
    EXPECT_TRUE(Shown("MeleeGroup/mainButton"));
}

}  // namespace
