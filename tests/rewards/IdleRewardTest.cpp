#include <gtest/gtest.h>

#include "RewardFixture.h"
#include "framework/Utils.h"
#include "rewards/IdleReward.h"

namespace {

class IdleRewardTest : public RewardFixture {
protected:
    // Level index 10 pays R = 7781.
    static UserData Away(int64_t away, int64_t coins = 0) {
        // `away` is in ticks. A negative value puts the last claim after NOW, which is how a clock
        // set back is played.
        UserData data = Saved(10, coins, {Unit(MonsterType::Melee, 3, 0, 2)});
        data.claimIdleRewardTime = NOW - away;
        return data;
    }
    IdleReward& popup() { return *IdleReward::I(); }
    bool PopupOpen() { return popup().root->ActiveSelf(); }
};

TEST_F(IdleRewardTest, ALevelRewardOf7781GathersAtTwoPointSixteenASecond) {
    UserData data = Away(0);
    ASSERT_EQ(data.GetReward(true), 7781);
    // 15562 / 7200 in single precision is 2.16139, kept to two places.
    EXPECT_EQ(IdleReward::GetSpeed(data), 2.16);
    // 7200 x 2.16 lies just above 15552 in double precision: the ceiling is 15553.
    EXPECT_EQ(IdleReward::GetReward(Away(2 * IdleReward::MAX_IDLE_HOUR * HOUR)), 15553);
}

// What the HUD icon and the popup show after a time away, a clock set back included.
TEST_F(IdleRewardTest, TheHudAndThePopupShowTheTimeAwayCappedAtTwoHours) {
    struct Case {
        int64_t away;
        const char* time;
        int64_t amount;
        bool redDot;
    };
    for (const Case& c : {
             // The first two rows lie a minute to either side of one hour, and the red dot comes
             // on between them.
             Case{59 * MINUTE, "00:59:00", 7647, false},  // 3540 s x 2.16 = 7646.4
             Case{61 * MINUTE, "01:01:00", 7906, true},   // 3660 s x 2.16 = 7905.6
             Case{5 * HOUR, "02:00:00", 15553, true},
             // The device clock was set back three hours after the last claim.
             Case{-3 * HOUR, "00:00:00", 0, false},
         }) {
        SCOPED_TRACE(c.time);
        StartWith(Away(c.away, 500));
        EXPECT_EQ(IdleReward::GetReward(*UserData::Cache()), c.amount);
        EXPECT_EQ(Shown("idleRewardGroup/button/idleRewardRedDot"), c.redDot);
        EXPECT_EQ(TextOf("idleRewardGroup/idleRewardNumber"),
                  Corvane::Utils::NumberToKMB(c.amount));

        Open("idleRewardGroup");
        EXPECT_EQ(TextOf("IdleReward/time"), c.time);
        EXPECT_EQ(TextOf("IdleReward/rewardNumber"), Corvane::Utils::NumberToKMB(c.amount));
        EXPECT_EQ(TextOf("IdleReward/rewardSpeed"), "(+22");
        ASSERT_TRUE(Click("IdleReward/claimButton"));
        EXPECT_EQ(UserData::Cache()->coin, 500 + c.amount) << "never less than before";
        // In the row with the clock set back this moves the claim time from NOW + 3 h back to NOW,
        // so gathering can start again.
        EXPECT_EQ(UserData::Cache()->claimIdleRewardTime, NOW);
        TearDownScene();
    }
}

TEST_F(IdleRewardTest, TheClockTicksOnWhileThePopupIsOpen) {
    StartWith(Away(30 * MINUTE));
    Open("idleRewardGroup");
    EXPECT_EQ(TextOf("IdleReward/time"), "00:30:00");
    clock.AdvanceSeconds(61);
    // These frames let the popup refresh its labels. They add nothing to the time away, which is
    // 1800 + 61 = 1861 s.
    StepSeconds(1.1);
    EXPECT_EQ(TextOf("IdleReward/time"), "00:31:01");
    EXPECT_EQ(TextOf("IdleReward/rewardNumber"), "4020");  // 1861 s x 2.16 = 4019.76, up
}

TEST_F(IdleRewardTest, AVideoPaysTwiceAndWithoutOneNothingIsClaimed) {
    StartWith(Away(3 * HOUR, 100));
    Open("idleRewardGroup");
    ASSERT_TRUE(Click("IdleReward/claimWithVideoButton"));
    EXPECT_EQ(Toast(), "REWARD VIDEO NOT AVAILABLE");
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(UserData::Cache()->coin, 100);

    sdk->AnswerLoaded();
    driver->Step();
    ASSERT_TRUE(Click("IdleReward/claimWithVideoButton"));
    WatchToTheEnd();
    // Three hours are capped at two before doubling: 2 x 15553 = 31106.
    EXPECT_EQ(UserData::Cache()->coin, 100 + 31106);
    EXPECT_EQ(UserData::Cache()->claimIdleRewardTime, NOW);
    // The save holds level index 10, while the event counts levels from one and so reports 11.
    EXPECT_TRUE(Sent("ads_completed", {{"level", 11}, {"why", "ClaimIdleReward"}}));
    StepSeconds(0.4);
    EXPECT_FALSE(PopupOpen());
    EXPECT_FALSE(Shown("idleRewardRedDot"));
    EXPECT_EQ(TextOf("idleRewardGroup/idleRewardNumber"), "0");
}

TEST_F(IdleRewardTest, AClaimOfNothingGoesThroughAndRestartsTheClock) {
    StartWith(Away(2 * HOUR, 100));
    Open("idleRewardGroup");
    ASSERT_TRUE(Click("IdleReward/claimButton"));
    EXPECT_EQ(UserData::Cache()->coin, 100 + 15553);
    StepSeconds(0.4);
    EXPECT_FALSE(PopupOpen());

    // At once again: nothing has gathered.
    Open("idleRewardGroup");
    EXPECT_EQ(TextOf("IdleReward/time"), "00:00:00");
    EXPECT_EQ(TextOf("IdleReward/rewardNumber"), "0");
    ASSERT_TRUE(Click("IdleReward/claimButton"));
    EXPECT_EQ(UserData::Cache()->coin, 100 + 15553);
    EXPECT_EQ(UserData::Cache()->claimIdleRewardTime, NOW);
    StepSeconds(0.4);
    EXPECT_FALSE(PopupOpen()) << "the claim of nothing went through";
}

// A claim while the clock is behind pays nothing and leaves the claim time where it was: once
// the clock is right again only the time since the real last claim has gathered.
TEST_F(IdleRewardTest, AClaimWhileTheClockIsBehindNeverMovesTheClaimBack) {
    StartWith(Away(2 * HOUR, 100));
    Open("idleRewardGroup");
    ASSERT_TRUE(Click("IdleReward/claimButton"));
    EXPECT_EQ(UserData::Cache()->coin, 100 + 15553);
    StepSeconds(0.4);

    clock.Set(NOW - 3 * HOUR);
    Open("idleRewardGroup");
    EXPECT_EQ(TextOf("IdleReward/time"), "00:00:00");
    ASSERT_TRUE(Click("IdleReward/claimButton"));
    EXPECT_EQ(UserData::Cache()->coin, 100 + 15553);
    EXPECT_EQ(UserData::Cache()->claimIdleRewardTime, NOW) << "moved back";
    StepSeconds(0.4);

    clock.Set(NOW + 10 * MINUTE);
    Open("idleRewardGroup");
    EXPECT_EQ(TextOf("IdleReward/time"), "00:10:00");
    ASSERT_TRUE(Click("IdleReward/claimButton"));
    EXPECT_EQ(UserData::Cache()->coin, 100 + 15553 + 1296);  // 600 s x 2.16
    EXPECT_EQ(UserData::Cache()->claimIdleRewardTime, NOW + 10 * MINUTE);
}

}  // namespace
