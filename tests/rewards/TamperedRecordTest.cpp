// A record that decrypts but was edited to the ends of its fields' types plays a level and
// pays every reward with no overflow: the load brings it within what the game can use, and
// the coins saturate. Run under UBSan, any overflow ends the test.
#include <gtest/gtest.h>

#include <cstdint>

#include "RewardFixture.h"
#include "rewards/DailyReward.h"
#include "rewards/IdleReward.h"
#include "ui/VideoBreak.h"

namespace {

using TamperedRecordTest = RewardFixture;

TEST_F(TamperedRecordTest, ExtremeValuesPlayALevelAndPayEveryReward) {
    UserData tampered = Saved(
        0, INT64_MAX,
        {Unit(MonsterType::Melee, INT32_MAX, 0, 2), Unit(MonsterType::Ranged, INT32_MAX, 1, 2)});
    tampered.level = INT32_MAX;
    tampered.adsCount = INT32_MAX;
    tampered.claimIdleRewardTime = INT64_MIN;
    tampered.dailyRewardIndex = INT32_MAX;
    tampered.claimDailyRewardTime = INT64_MIN;
    StartWith(tampered, true);
    const UserData& loaded = *UserData::Cache();
    EXPECT_EQ(loaded.level, UserData::MAX_LEVEL);
    EXPECT_EQ(loaded.units[0].level, UserData::UNIT_LEVEL_COUNT - 1);

    const VideoBreak::Preview preview = VideoBreak::PreviewUnit(loaded, 14, 14, 1);
    EXPECT_EQ(preview.level, 13);
    EXPECT_TRUE(preview.reached);

    IdleReward::I()->ClaimWithRewardVideo();
    WatchToTheEnd();
    IdleReward::I()->Claim();
    ASSERT_TRUE(DailyReward::CanClaim());
    DailyReward::I()->ClaimWithRewardVideo();
    WatchToTheEnd();
    EXPECT_EQ(UserData::Cache()->dailyRewardIndex, UserData::MAX_COUNT);
    EXPECT_EQ(UserData::Cache()->adsCount, UserData::MAX_COUNT);

    game().StartFight();
    driver->Step(2);
    KillAll(true);
    StepSeconds(4.0);
    EXPECT_EQ(UserData::Cache()->coin, INT64_MAX) << "saturated, never wrapped";
    EXPECT_EQ(UserData::Cache()->adsCount, UserData::MAX_COUNT);
}

}  // namespace
