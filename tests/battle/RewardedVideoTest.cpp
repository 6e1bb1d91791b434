/*
 * Exercises the HUD's rewarded video offers from the click to the saved result. A test starts the
 * scenes from a save without coins, calls a HUD method, and then plays the end of the video by
 * hand through the scripted ad SDK, stepping the driver so the reward can arrive. Outcomes are
 * read from the saved user data, the units on the board, the toast text and the recorded analytics
 * events. A video must already have been shown before it can be watched, and the analytics event
 * is looked up only after some further frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"

#include "GameSceneFixture.h"
#include "battle/Cell.h"
#include "platform/ads/AdService.h"
#include "platform/log/Log.h"
#include "services/AdsManager.h"
#include "services/FakeAdProviders.h"
#include "support/Records.h"
#include "ui/UIManager.h"

namespace {

// The analytics service received "ads_completed" on level 1 for this reason.
bool AdsCompletedSent(platform::Engine& engine, const std::string& why) {
    platform::ScriptedAnalyticsService* analytics =
        engine.System<platform::AnalyticsSystem>().Scripted();
    platform::ScriptedAnalyticsService::Event expected{
        "ads_completed",
        {platform::AnalyticsParameter("level", 1), platform::AnalyticsParameter("why", why)}};
    // The whole event is compared, so a matching name with another level or reason does not count.
    // A null service gives false.
    return analytics != nullptr && std::find(analytics->Events().begin(), analytics->Events().end(),
                                             expected) != analytics->Events().end();
}

using platform::LogLevel;

// The real scenes with a scripted ad SDK: the HUD's video offers and their rewards.
class RewardedVideoTest : public GameSceneFixture {
protected:
    // The player watches the video to its end; the reward lands two frames later.
    void WatchToTheEnd() {
        // A fatal failure here returns from this helper only; the calling test carries on with its
        // own checks.
        ASSERT_FALSE(sdk->shows.empty()) << "no video was shown";
        sdk->EarnReward();
        sdk->Dismiss();
        // Four steps cover the two-frame delay with two frames to spare.
        driver->Step(4);
    }
    // An empty army would get the first run's unit and coins.
    static UserData Poor(std::vector<MonsterIngameData> units = {
                             testsupport::Unit(MonsterType::Ranged, 0, 0, 2)}) {
        return testsupport::Saved(0, 0, std::move(units));
    }
    // Three level-0 melee units: the next melee unit costs 800 coins, a ranged one 200.
    static std::vector<MonsterIngameData> ThreeMelee() {
        std::vector<MonsterIngameData> army;
        for (int i = 0; i < 3; ++i) {
            // Consecutive entries of AllMyPos give each unit its own cell.
            army.push_back(MonsterIngameData{MonsterType::Melee, 0, Cell::AllMyPos()[i]});
        }
        return army;
    }
    UIManager& ui() { return *UIManager::I(); }
};

TEST_F(RewardedVideoTest, TheAdsManagerStartsInTheLoadingSceneAndOutlivesGameSceneLoads) {
    StartWithVideo(Poor());
    platform::Ref<AdsManager> ads = AdsManager::I();
    ASSERT_TRUE(ads);
    EXPECT_EQ(&ads->sceneObject().scene(), &engine().PersistentScene());
    EXPECT_TRUE(ads->IsRewardedAdReady());
    engine().ReloadActiveScene();
    WaitForPrepare();
    EXPECT_TRUE(ads);
    // The reload must keep the very same component, not replace it with a new one.
    EXPECT_EQ(AdsManager::I(), ads);
}

TEST_F(RewardedVideoTest, APurchaseWithoutCoinsIsPaidByAVideo) {
    StartWithVideo(Poor());
    ui().OnMeleeClick();
    EXPECT_EQ(sdk->shows.size(), 1u);
    EXPECT_EQ(Units(false).size(), 1u) << "nothing before the reward";
    WatchToTheEnd();
    ASSERT_EQ(Units(false).size(), 2u);
    EXPECT_EQ(Units(false)[1]->Type(), MonsterType::Melee);
    EXPECT_EQ(UserData::Load()->units.size(), 2u);
    // The video pays for the unit directly, so no coins are credited along the way.
    EXPECT_EQ(UserData::Load()->coin, 0);
    driver->Step(4);
    EXPECT_TRUE(AdsCompletedSent(engine(), "AddMelee"));
    EXPECT_EQ(UserData::Load()->adsCount, 1);
}

TEST_F(RewardedVideoTest, AnUpgradeOnAFullBoardWithoutCoinsIsPaidByAVideo) {
    std::vector<MonsterIngameData> army;
    for (glm::ivec2 cell : Cell::AllMyPos()) {
        army.push_back(MonsterIngameData{MonsterType::Ranged, 1, cell});
    }
    // The last cell holds the only melee unit and the only one at level 0, so a melee click on the
    // full board has one unit to raise, from 0 to 1.
    army.back().type = MonsterType::Melee;
    army.back().level = 0;
    glm::ivec2 weakest = army.back().xzPos;
    StartWithVideo(Poor(army));
    ui().OnMeleeClick();
    WatchToTheEnd();
    ASSERT_TRUE(UnitAt(weakest));
    EXPECT_EQ(UnitAt(weakest)->Level(), 1);
    driver->Step(4);
    EXPECT_TRUE(AdsCompletedSent(engine(), "UpgradeUnit"));
}

TEST_F(RewardedVideoTest, TheCoinsForVideoButtonPaysTheDearerNewUnit) {
    StartWithVideo(Poor(ThreeMelee()));
    ui().ShowInGameRewardVideo();
    WatchToTheEnd();
    EXPECT_EQ(UserData::Load()->coin, 800) << "max(CalCost(Melee) = 800, CalCost(Ranged) = 200)";
    driver->Step(4);
    EXPECT_TRUE(AdsCompletedSent(engine(), "InGameButton"));
}

TEST_F(RewardedVideoTest, NoVideoReadyShowsTheToastAndGrantsNothing) {
    StartWithVideo(Poor(), false);
    ui().OnRangedClick();
    EXPECT_EQ(ui().toastText->text, "REWARD VIDEO NOT AVAILABLE");
    EXPECT_TRUE(sdk->shows.empty());
    ui().ShowInGameRewardVideo();
    EXPECT_EQ(ui().toastText->text, "REWARD VIDEO NOT AVAILABLE");
    // Ten frames are more than a real reward needs, so a late grant would show up in the checks
    // below.
    driver->Step(10);
    EXPECT_EQ(Units(false).size(), 1u);
    EXPECT_EQ(UserData::Load()->coin, 0);
}

TEST_F(RewardedVideoTest, AVideoWatchedOverASceneLoadPaysNothingToTheGoneScene) {
    StartWithVideo(Poor(ThreeMelee()));
    ui().ShowInGameRewardVideo();
    ASSERT_EQ(sdk->shows.size(), 1u);
    // The scene is replaced while the video is still open; the reward is earned only after the new
    // scene is ready.
    engine().ReloadActiveScene();
    WaitForPrepare();
    WatchToTheEnd();
    driver->Step(4);
    EXPECT_EQ(UserData::Load()->coin, 0) << "the HUD that offered it is gone";
    EXPECT_FALSE(AdsCompletedSent(engine(), "InGameButton"));
}

}  // namespace
