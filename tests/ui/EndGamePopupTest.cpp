// The end-of-level popup in the real game scene: the hero it presents, the multiplier
// arrow, the video, the entry's timing and what closing it releases.
#include <gtest/gtest.h>

#include "rewards/BattyReward.h"
#include "rewards/DailyReward.h"

#include <functional>
#include <optional>

#include "HudFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "services/AnalyticsManager.h"
#include "ui/EndGamePopup.h"
#include "ui/Hero3DOnUI.h"
#include "ui/UIManager.h"
#include "units/ActionController.h"

namespace {

// Adds direct access to the popup. The Click declared here takes an element and hides the base
// class's Click by path; unlike that one it takes no frame step of its own after the pointer
// click. popup() looks the instance up on each call, so it also suits tests that rebuild the
// scene.
class EndGamePopupTest : public HudFixture {
protected:
    EndGamePopup& popup() { return *EndGamePopup::I(); }

    // Clicks the middle of an element through the real pointer path.
    void Click(const platform::SceneObject& element) { driver->Click(ui().ScreenCentre(element)); }
    // Ends the level through the real flow and steps until its popup has opened.
    void EndLevel(bool win) {
        // A failed assertion below leaves this helper only, not the test that called it, so the
        // test's next lines still run.
        game().StartFight();
        KillAll(win);
        ASSERT_TRUE(StepUntil([this] { return popup().IsShown(); }));
        ASSERT_EQ(popup().isWin, win);
    }
    platform::SceneObject& VideoButton() { return *popup().main->FindDescendant("videoButton"); }
};

// Both kinds top out at level 5 in this army, so the level's number alone decides. Index 6 is
// level 7, odd, and gives the ranged figure; index 7 is level 8, even, and gives the melee one.
// The units of levels 3 and 4 must lose either way.
TEST_F(EndGamePopupTest, TheHeroIsTheStrongestUnitAndAnOddLevelPrefersRanged) {
    struct Case {
        int levelIndex;
        bool win;
        MonsterType type;
        int level;
        const char* state;
    };
    const std::vector<MonsterIngameData> army = {
        Unit(MonsterType::Melee, 3, 0, 0), Unit(MonsterType::Melee, 5, 1, 0),
        Unit(MonsterType::Ranged, 5, 2, 0), Unit(MonsterType::Ranged, 4, 0, 1)};
    for (Case c : {Case{6, true, MonsterType::Ranged, 5, "Victory"},
                   Case{7, true, MonsterType::Melee, 5, "Victory"},
                   Case{7, false, MonsterType::Melee, 5, "Idle"}}) {
        SCOPED_TRACE(c.levelIndex + 1);
        TearDownScene();
        Start(Saved(c.levelIndex, 0, army));
        // Shown directly, without a fight, so the army is still the saved one when the hero is
        // picked.
        popup().Show(c.win);
        driver->Step();
        Hero3DOnUI& hero = *Hero3DOnUI::I();
        const auto& figures = c.type == MonsterType::Ranged ? hero.arrRangedAC : hero.arrMeleeAC;
        ASSERT_TRUE(hero.ac);
        EXPECT_EQ(hero.ac, figures[static_cast<size_t>(c.level)]);
        EXPECT_TRUE(hero.ac->sceneObject().ActiveInHierarchy());
        auto* animator = hero.ac->sceneObject().GetComponentInChildren<platform::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(c.state));
        // Only the figure shown is built and active.
        int built = 0;
        for (const auto* list : {&hero.arrMeleeAC, &hero.arrRangedAC}) {
            for (const platform::Ref<ActionController>& f : *list) {
                // An entry of either list stays null until its figure is built, so counting the
                // non-null ones counts the figures built.
                built += f ? 1 : 0;
                EXPECT_TRUE(!f || f == hero.ac || !f->sceneObject().ActiveSelf());
            }
        }
        EXPECT_EQ(built, 1);
    }
}

TEST_F(EndGamePopupTest, TheArrowSweepsTheBarAndItsSegmentSetsTheVideosReward) {
    // There and back along the 500 units of the bar in 4 seconds.
    for (auto [t, p] : {std::pair{0.0, 0.0f},
                        {0.2, 50.0f},
                        {1.0, 250.0f},
                        {1.8, 450.0f},
                        {2.0, 500.0f},
                        {3.0, 250.0f},
                        {4.0, 0.0f},
                        {5.0, 250.0f}}) {
        // 500 units in 2 seconds is 250 a second: 0.2 s gives 50, and 3.0 s gives 500 - 250 = 250
        // on the way back. 5.0 s repeats 1.0 s because the sweep has a period of 4 s.
        EXPECT_NEAR(EndGamePopup::ArrowPosition(t), p, 1e-3) << t;
    }
    Start(Saved(0, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
    popup().Show(true);
    ASSERT_EQ(popup().reward, 1000);
    struct Case {
        float p;
        int segment;
        int64_t xReward;
        const char* shown;
    };
    // A segment is 100 units wide, so 150 lies in segment 1 and pays 8 x 1000 = 8000. 500 gives
    // segment 5, one past the five multipliers.
    for (Case c :
         {Case{50, 0, 5000, "5000"}, Case{250, 2, 10000, "10K"}, Case{150, 1, 8000, "8000"},
          Case{450, 4, 5000, "5000"}, Case{500, 5, 5000, "5000"}}) {
        popup().MoveArrow(c.p);
        EXPECT_EQ(popup().z2, c.segment) << c.p;
        EXPECT_EQ(popup().xReward, c.xReward) << c.p;
        EXPECT_EQ(popup().videoRewardNumber->text, c.shown) << c.p;
        // The bar is centred on zero, so positions 0 to 500 become local x from -250 to 250.
        EXPECT_FLOAT_EQ(popup().spinArrow->transform().LocalPosition().x, c.p - 250.0f);
    }
    // The very end of the bar takes the first multiplier, not the last.
    popup().arrXReward = {2, 3, 4, 5, 6};
    // The first and last multipliers were both 5 until now, which could not tell them apart; with
    // the new table the end must pay 2 x 1000, not 6 x 1000. Passing through 250 first makes the
    // move to 500 a real change of segment.
    popup().MoveArrow(250);
    popup().MoveArrow(500);
    EXPECT_EQ(popup().xReward, 2000);
}

TEST_F(EndGamePopupTest, AWatchedVideoPaysTheRewardTimesTheMultiplierUnderTheArrow) {
    Start(Saved(0, 300, {Unit(MonsterType::Melee, 0, 0, 2)}));
    std::function<void()> pending;
    // Returning true says a video is running. The callback is kept, so the test itself decides
    // when the video ends.
    popup().showRewardedAd = [&pending](std::function<void()> done) {
        pending = std::move(done);
        return true;
    };
    EndLevel(true);
    StepSeconds(2.0);
    popup().MoveArrow(150);
    popup().OnShowVideoClick();
    popup().OnShowVideoClick();
    ASSERT_TRUE(pending);
    StepSeconds(0.5);
    EXPECT_EQ(popup().xReward, 8000) << "the arrow stays where the click found it";
    EXPECT_TRUE(popup().IsShown());

    int64_t before = UserData::Load()->coin;
    // The callback adds 7000: the multiplied 8000 less the plain reward of 1000.
    pending();
    EXPECT_EQ(UserData::Load()->coin, before + 7000);
    EXPECT_FALSE(popup().IsShown());
    ASSERT_FALSE(AnalyticsManager::Queue().empty());
    // The level reported is 2 because the win has moved the game from index 0 to index 1, and
    // events count levels from 1.
    EXPECT_EQ(AnalyticsManager::Queue().back(),
              AnalyticsManager::Event("ads_completed", {{"level", 2}, {"why", "EndGameXCoin"}}));
}

TEST_F(EndGamePopupTest, WithoutAVideoTheArrowFreezesAndOnlyNoThanksLeaves) {
    Start(Saved(1, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
    popup().showRewardedAd = [](std::function<void()>) { return false; };
    EndLevel(false);
    // The video button is clickable once the main panel has grown in.
    StepSeconds(1.8);
    platform::LogCapture log;
    Click(VideoButton());
    EXPECT_EQ(log.Count("Toast: REWARD VIDEO NOT AVAILABLE"), 1u);
    EXPECT_TRUE(popup().showVideoClicked);
    float frozen = popup().spinArrow->transform().LocalPosition().x;
    int64_t xReward = popup().xReward;
    // A running arrow would cover up to 175 units in this time, so an unchanged position shows
    // that it has stopped.
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(popup().spinArrow->transform().LocalPosition().x, frozen);
    Click(VideoButton());
    EXPECT_EQ(log.Count("Toast: REWARD VIDEO NOT AVAILABLE"), 1u);
    EXPECT_EQ(popup().xReward, xReward);

    ASSERT_TRUE(StepUntil([&] { return popup().noThankButton->sceneObject().ActiveSelf(); }));
    // The button becomes active before it has grown to full size; the click waits for that.
    StepSeconds(0.4);
    int64_t coins = UserData::Load()->coin;
    Click(popup().noThankButton->sceneObject());
    EXPECT_FALSE(popup().IsShown());
    EXPECT_EQ(UserData::Load()->coin, coins) << "no video, no multiplier";
    EXPECT_EQ(game().levelIndex, 1) << "a loss plays the same level again";
}

TEST_F(EndGamePopupTest, TheNextLevelIsBuiltBehindThePopupAndNoThanksComesTwoSecondsLater) {
    Start(Saved(2, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
    EndLevel(true);
    ASSERT_TRUE(UIManager::I()->bot);
    // Hidden by hand, so that its return marks the end of the popup's entry.
    UIManager::I()->SetBotUI(false);
    // Entry: a frame, the figure grows (0.3 s), a frame, 1 s, the panel grows (0.3 s), two
    // frames; then the HUD's bottom panel is back.
    std::optional<double> entry = StepUntil([] { return UIManager::I()->bot->ActiveSelf(); });
    ASSERT_TRUE(entry);
    EXPECT_NEAR(*entry, 1.6 + 4.0 / 60.0, 2.5 / 60.0);
    EXPECT_FALSE(popup().noThankButton->sceneObject().ActiveSelf());

    // 0.27 s is just short of the 0.3 s delay and the next 0.05 s goes just past it, which pins
    // the build between the two.
    StepSeconds(0.27);
    EXPECT_EQ(game().levelIndex, 2);
    StepSeconds(0.05);
    EXPECT_EQ(game().levelIndex, 3) << "built 0.3 s after the entry";
    EXPECT_TRUE(popup().IsShown());

    std::optional<double> noThanks =
        StepUntil([&] { return popup().noThankButton->sceneObject().ActiveSelf(); });
    ASSERT_TRUE(noThanks);
    // 0.27 + 0.05 = 0.32 s had already passed since the entry when this wait began.
    EXPECT_NEAR(*noThanks + 0.32, 2.0, 1.5 / 60.0);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(popup().noThankButton->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(popup().rewardNumber->text, "+" + std::to_string(popup().reward));
}

TEST_F(EndGamePopupTest, ClosingEarlyStillBuildsTheLevelOnce) {
    Start(Saved(0, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
    EndLevel(true);
    // Half a second is well inside the entry of about 1.6 s, so Hide has to build the level
    // itself. The 3 s after it cover the moment when the entry would have built it; a second build
    // would show as index 2.
    StepSeconds(0.5);
    popup().Hide();
    EXPECT_EQ(game().levelIndex, 1);
    StepSeconds(3.0);
    EXPECT_EQ(game().levelIndex, 1);
    EXPECT_FALSE(popup().IsShown());
}

TEST(EndGamePopupRulesTest, TheBatComesAfterEveryLossAndOnEveryThirdLevel) {
    EXPECT_TRUE(EndGamePopup::ReleasesBat(false, 5));
    EXPECT_TRUE(EndGamePopup::ReleasesBat(true, 6));
    EXPECT_FALSE(EndGamePopup::ReleasesBat(true, 5));
    EXPECT_FALSE(EndGamePopup::ReleasesBat(true, 4));
}

TEST_F(EndGamePopupTest, ClosingReleasesTheBatAndOpensTheRewardsWhenTheyAreFirstReached) {
    struct Case {
        int levelIndex;
        bool win;
        int bats;
        int dailies;
        bool idleStarts;
    };
    const int64_t now = platform::UtcClock::FromUnixSeconds(1.9e9);
    platform::UtcClock::Override clock([now] { return now; });
    // What counts is the level reached by closing. Winning index 4 leads to level 6, a multiple of
    // three, so the bat flies; winning index 3 leads to level 5, without one. Reaching index 3
    // opens the daily reward, and being at index 4 starts the idle reward, after a loss there too.
    for (Case c :
         {Case{4, false, 1, 0, true}, Case{4, true, 1, 0, false}, Case{3, true, 0, 0, true},
          Case{2, true, 0, 1, false}, Case{1, true, 1, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.levelIndex + 1) + (c.win ? " won" : " lost"));
        TearDownScene();
        Start(Saved(c.levelIndex, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
        EndLevel(c.win);
        ASSERT_TRUE(StepUntil([&] { return popup().noThankButton->sceneObject().ActiveSelf(); }));
        popup().OnNoThanksClick();
        BattyReward& bat = *BattyReward::I();
        DailyReward& daily = *DailyReward::I();
        EXPECT_EQ(bat.battyGO->ActiveSelf(), c.bats == 1);
        EXPECT_EQ(daily.root->ActiveSelf(), c.dailies == 1);
        int64_t claimed = UserData::Load()->claimIdleRewardTime;
        // The idle reward's claim time is set one hour before the fixed clock; otherwise it stays
        // 0.
        EXPECT_EQ(claimed, c.idleStarts ? now - 3600 * platform::UtcClock::TICKS_PER_SECOND : 0);
        // A second close of a closed popup changes nothing: no second flight starts.
        if (c.bats == 1) {
            // The first flight is ended here, so a bat active after the second Hide could only be
            // a new one.
            bat.StopBattyGO();
        }
        popup().Hide();
        EXPECT_FALSE(bat.battyGO->ActiveSelf());
    }
}

}  // namespace
