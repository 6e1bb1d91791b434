#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "ui/EndGamePopup.h"
#include "ui/UIManager.h"

namespace {

using WholeLevelTest = GameSceneFixture;

// The first level from a fresh install: buy with the first coins through the HUD's buttons,
// merge by dragging, fight for real and go on to the second level.
TEST_F(WholeLevelTest, TheFirstLevelIsWonWithTheFirstCoinsAndLeadsToTheSecond) {
    Start();
    UIManager& ui = *UIManager::I();
    ui.OnMeleeClick();   // 400: one melee already owned
    ui.OnRangedClick();  // 200
    ui.OnRangedClick();  // 400
    std::shared_ptr<UserData> data = UserData::Load();
    EXPECT_EQ(data->coin, 0);
    ASSERT_EQ(data->units.size(), 4u);
    DragCell({-2, 2}, {0, 2});
    DragCell({1, 0}, {2, 0});
    ASSERT_EQ(Units(false).size(), 2u);
    EXPECT_EQ(UnitAt({0, 2})->Level(), 1);
    EXPECT_EQ(UnitAt({2, 0})->Level(), 1);

    ui.StartFight();
    ASSERT_EQ(game().Stage(), GameStage::Fight);
    for (int i = 0; i < 60 * 120 && game().Stage() == GameStage::Fight; ++i) {
        driver->Step();
    }
    ASSERT_EQ(game().Stage(), GameStage::End);
    std::shared_ptr<UserData> after = UserData::Load();
    UserData first;
    EXPECT_EQ(after->coin, first.GetReward(true));
    bool playerAlive = false;
    for (const platform::Ref<Monster>& u : Units(false)) {
        playerAlive = playerAlive || u->Hp() > 0;
    }
    EXPECT_TRUE(playerAlive) << "the first level is meant to be won at once";

    StepSeconds(2.6);
    ASSERT_TRUE(EndGamePopup::I()->IsShown());
    EXPECT_TRUE(EndGamePopup::I()->IsWin());
    EndGamePopup::I()->Continue();
    WaitForPrepare();
    EXPECT_EQ(game().Level(), 2);
    EXPECT_EQ(UserData::Load()->level, 1);
    EXPECT_EQ(ui.levelText->text, "2/" + std::to_string(game().levelResource->levels.size()));
    // Everyone is back at full strength.
    for (const platform::Ref<Monster>& u : Units(false)) {
        EXPECT_EQ(u->Hp(), u->MaxHp());
    }
    EXPECT_EQ(Units(false).size(), 2u);
}

}  // namespace
