/*
 * Checks the card popup for a unit level the player has not had before, from opening through its
 * reward videos to closing. Show is called directly with a kind and a level, and the waits follow
 * the popup's own animation time. The videos run through a fake provider that the test answers by
 * hand: load, show, reward, dismiss. Coins and analytics events are then compared with the number
 * of videos watched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "HudFixture.h"
#include "framework/Utils.h"
#include "platform/ads/AdService.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/ui/Text.h"
#include "services/FakeAdProviders.h"
#include "ui/NewUnitPopup.h"

namespace {

// The popup is looked up anew at each call and dereferenced, so popup() may be used only after
// Start has built the scene.
class NewUnitPopupTest : public HudFixture {
protected:
    NewUnitPopup& popup() { return *NewUnitPopup::I(); }
};

// Ranged level 1 and melee level 2 are presented with every number of their card, although
// the player owns neither; melee level 1, every player's first merge, is not.
TEST_F(NewUnitPopupTest, OpensForNewLevelsButNotTheFirstMerge) {
    Start(Saved(3, 100, {Unit(MonsterType::Melee, 0, 0, 0)}));
    driver->Step(2);
    struct Case {
        MonsterType type;
        int level;
        bool opens;
        const char* name;
    };
    for (const Case& c :
         {Case{MonsterType::Melee, 1, false, ""}, Case{MonsterType::Ranged, 1, true, "Frog Mage"},
          Case{MonsterType::Melee, 2, true, "Orange Warrior"}}) {
        SCOPED_TRACE(c.name);
        popup().Show(c.type, c.level);
        StepSeconds(NewUnitPopup::ANIM_TIME + 0.05);
        EXPECT_EQ(Shown("NewUnitPopup/root"), c.opens);
        EXPECT_EQ(Shown("NewUnitPopup/closeButton"), c.opens);
        // For a level that does not open, the card holds nothing to compare and there is no close
        // button to press.
        if (!c.opens) {
            continue;
        }
        const CardItem& card = *popup().card;
        EXPECT_EQ(card.txtName->text, c.name);
        // "?" and a tinted avatar would mean an unknown unit; a presented one shows real numbers
        // and its picture in plain white.
        EXPECT_NE(card.txtHP->text, "?");
        EXPECT_NE(card.txtDamage->text, "?");
        EXPECT_EQ(card.imgAvatar->color, glm::vec4(1.0f));
        EXPECT_EQ(popup().rewardNumber->text,
                  Corvane::Utils::NumberToKMB(5 * UserData::Cache()->GetReward(true)));

        // Closing flies it back into the cards button, which shakes a moment later.
        ASSERT_TRUE(Click("NewUnitPopup/closeButton"));
        EXPECT_FALSE(Shown("NewUnitPopup/closeButton"));
        platform::Transform& button = ui().FindElement("cardsButton")->transform();
        // The rotation is checked at 0.2 s, when it must still be the identity, and at 0.4 s, when
        // the popup is gone and the shake is running. The extra 0.5 s lets the button come to
        // rest, since the next case expects an unturned one again.
        StepSeconds(0.2);
        EXPECT_EQ(button.LocalRotation(), glm::quat(1, 0, 0, 0)) << "not before 0.3 s";
        StepSeconds(0.2);
        EXPECT_FALSE(Shown("NewUnitPopup/root"));
        EXPECT_NE(button.LocalRotation(), glm::quat(1, 0, 0, 0)) << "the button shakes";
        StepSeconds(0.5);
    }
}

// Each watched video pays five level rewards; the popup stays open for another one.
TEST_F(NewUnitPopupTest, TwoVideosInARowPayTwice) {
    // The provider is put in place before Start, so the game's ad setup finds it; its
    // initialization is answered only after the scene is up.
    platform::AdService::Of(engine()).UseRewardedProvider(sdk);
    Start(Saved(3, 100, {Unit(MonsterType::Melee, 0, 0, 0)}));
    sdk->FinishInitialize();
    driver->Step();
    int64_t gain = 5 * UserData::Cache()->GetReward(true);
    popup().Show(MonsterType::Ranged, 1);
    StepSeconds(0.5);
    for (int video = 1; video <= 2; ++video) {
        SCOPED_TRACE(video);
        // One load serves one show, so each round answers a new load before pressing the button.
        // The reward is earned before the dismissal, and the frames after it let the callbacks
        // reach the game.
        sdk->AnswerLoaded();
        driver->Step();
        ASSERT_TRUE(Click("NewUnitPopup/root/videoButton"));
        ASSERT_EQ(sdk->shows.size(), static_cast<size_t>(video));
        sdk->EarnReward();
        sdk->Dismiss();
        driver->Step(4);
        // The payouts add up: 100 + gain after the first video and 100 + 2 * gain after the
        // second.
        EXPECT_EQ(UserData::Load()->coin, 100 + video * gain);
        EXPECT_TRUE(Shown("NewUnitPopup/root"));
    }
    auto* analytics = engine().System<platform::AnalyticsSystem>().Scripted();
    ASSERT_NE(analytics, nullptr);
    // Level index 3 is reported as 4. Exactly two equal events are expected, one for each video.
    platform::ScriptedAnalyticsService::Event paid{
        "ads_completed",
        {platform::AnalyticsParameter("level", 4),
         platform::AnalyticsParameter("why", "NewUnitPopup")}};
    EXPECT_EQ(std::count(analytics->Events().begin(), analytics->Events().end(), paid), 2);

    // No video ready: the toast, and no coins.
    ASSERT_TRUE(Click("NewUnitPopup/root/videoButton"));
    driver->Step();
    EXPECT_EQ(hud().toastText->text, "REWARD VIDEO NOT AVAILABLE");
    EXPECT_EQ(UserData::Load()->coin, 100 + 2 * gain);
}

}  // namespace
