/*
 * Takes one level through preparing, fight and end, and tries both purchases of the developer
 * overlay in each stage. The number of units and the stored coins show together whether a purchase
 * went through.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "devtools/DevOverlay.h"
#include "support/Records.h"

namespace {

using DevOverlayTest = GameSceneFixture;

// The overlay buys as the HUD does: only while the level is being prepared.
TEST_F(DevOverlayTest, BuysWhilePreparingAndNeitherDuringTheFightNorAtTheEnd) {
    const UserData saved =
        testsupport::Saved(0, 1'000'000, {testsupport::Unit(MonsterType::Melee, 3)});
    Start(saved);
    DevOverlay* overlay = engine().FindFirstComponent<DevOverlay>();
    ASSERT_NE(overlay, nullptr);
    auto coins = [] { return UserData::Load()->coin; };

    overlay->BuyMelee();
    overlay->BuyRanged();
    StepSeconds(0.1);
    // One saved unit plus one bought of each kind makes 3.
    ASSERT_EQ(Units(false).size(), 3u) << "bought while preparing";
    const int64_t afterPrepare = coins();
    // Only the direction is checked, so the test does not depend on the prices.
    EXPECT_LT(afterPrepare, saved.coin);

    overlay->StartFight();
    StepSeconds(0.1);
    ASSERT_EQ(game().Stage(), GameStage::Fight);
    overlay->BuyMelee();
    overlay->BuyRanged();
    StepSeconds(0.1);
    EXPECT_EQ(Units(false).size(), 3u) << "bought during the fight";
    EXPECT_EQ(coins(), afterPrepare);

    KillAll(true);
    StepSeconds(0.5);
    ASSERT_EQ(game().Stage(), GameStage::End);
    const int64_t atEnd = coins();
    // Counted anew at this stage, so the check compares only what the two calls below could add.
    const size_t unitsAtEnd = Units(false).size();
    overlay->BuyMelee();
    overlay->BuyRanged();
    StepSeconds(0.1);
    EXPECT_EQ(Units(false).size(), unitsAtEnd) << "bought at the end";
    EXPECT_EQ(coins(), atEnd);
}

}  // namespace
