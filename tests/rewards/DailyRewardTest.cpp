/*
 * Runs the daily gift calendar in the game scene, from a saved game to the claimed units. Each
 * test builds a save with Calendar, starts the scene on a clock that stands at NOW until it is
 * set, claims through the popup's buttons or its methods, and reads the outcome from the cached
 * save, the popup and the HUD. Two saved values drive it all: the count of gifts taken picks the
 * gift in a cycle of seven, and the last claim time decides whether one is due. Loops that start a
 * scene per case tear it down before the next StartWith.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RewardFixture.h"
#include "rewards/DailyReward.h"

namespace {

using Gift = std::vector<std::pair<MonsterType, int>>;

class DailyRewardTest : public RewardFixture {
protected:
    // Level index 3 (shown 4), `count` gifts taken, the last one `since` ago (0: never).
    static UserData Calendar(int32_t count, int64_t since, size_t units = 1) {
        // Fills the 5 x 3 grid row by row from x = -2, so 14 units leave just the cell (2, 2) free
        // and 15 fill it.
        std::vector<MonsterIngameData> army;
        for (int y = 0; y < 3 && army.size() < units; ++y) {
            for (int x = -2; x <= 2 && army.size() < units; ++x) {
                army.push_back(Unit(MonsterType::Melee, 1, x, y));
            }
        }
        UserData data = Saved(3, 0, std::move(army));
        data.dailyRewardIndex = count;
        // A negative `since` puts the claim ahead of NOW, as a save made with a fast clock would
        // have it.
        data.claimDailyRewardTime = since == 0 ? 0 : NOW - since;
        return data;
    }
    DailyReward& popup() { return *DailyReward::I(); }
    // Type and level of the units past the end of the old list, in the order they were added;
    // where they were placed is not compared. `before` must be the save the scene was started
    // with.
    static Gift Added(const UserData& before) {
        Gift out;
        for (const MonsterIngameData& u : AddedUnits(before)) {
            out.emplace_back(u.type, u.level);
        }
        return out;
    }
    // One disabled button is enough to make this false.
    bool ButtonsEnabled() {
        bool all = true;
        for (const auto& b : popup().claimButtons) {
            all = all && b->interactable;
        }
        return all;
    }
    // Days count from 0 here and from 1 in the scene: Cell(0, "check") is
    // "DailyReward/units/day1/check".
    std::string Cell(int day, const std::string& part) {
        return "DailyReward/units/day" + std::to_string(day + 1) + "/" + part;
    }
};

TEST_F(DailyRewardTest, TheFirstGiftEverIsDueAtOnceAndAVideoDoublesIt) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "with a video" : "plain");
        UserData before = Calendar(0, 0);
        StartWith(before, video);
        EXPECT_TRUE(Shown("dailyRewardGroup/button/dailyRewardRedDot"));
        Open("dailyRewardGroup");
        EXPECT_TRUE(Shown(Cell(0, "redDot")));
        if (video) {
            ASSERT_TRUE(Click("DailyReward/claimButtons/claimWithVideoButton"));
            WatchToTheEnd();
        } else {
            ASSERT_TRUE(Click("DailyReward/claimButtons/claimButton"));
        }
        Gift expected = video ? Gift{{MonsterType::Melee, 0}, {MonsterType::Melee, 0}}
                              : Gift{{MonsterType::Melee, 0}};
        EXPECT_EQ(Added(before), expected);
        EXPECT_EQ(Units(false).size(), 1 + expected.size()) << "placed on the grid";
        EXPECT_EQ(UserData::Cache()->dailyRewardIndex, 1);
        EXPECT_EQ(UserData::Cache()->claimDailyRewardTime, NOW);
        EXPECT_TRUE(
            video ? Sent("ads_completed", {{"level", 4}, {"day", 0}, {"why", "ClaimDailyReward"}})
                  : Sent("claim_daily_reward", {{"level", 4}, {"day", 0}}));
        // The popup stays open on the taken day, the buttons off.
        StepSeconds(0.5);
        EXPECT_TRUE(Shown(Cell(0, "check")));
        EXPECT_FALSE(Shown(Cell(0, "redDot")));
        EXPECT_FALSE(ButtonsEnabled());
        EXPECT_FALSE(Shown("dailyRewardRedDot"));
        // The press still lands on the disabled button; the unit count shows that it claims
        // nothing.
        ASSERT_TRUE(Click("DailyReward/claimButtons/claimButton"));
        EXPECT_EQ(UserData::Cache()->units.size(), 1 + expected.size()) << "one gift a day";
        TearDownScene();
    }
}

TEST_F(DailyRewardTest, TheSeventhDayGivesTwoUnitsAndTheEighthStartsAgain) {
    struct Case {
        int32_t count;
        bool video;
        Gift gift;
    };
    const std::pair<MonsterType, int> r5{MonsterType::Ranged, 5};
    const std::pair<MonsterType, int> r6{MonsterType::Ranged, 6};
    // Count 6 is the seventh day and 7 wraps round to the first (7 % 7 = 0). A video repeats the
    // whole pair in order, r5, r6, r5, r6.
    for (const Case& c : {Case{6, false, {r5, r6}}, Case{6, true, {r5, r6, r5, r6}},
                          Case{7, false, {{MonsterType::Melee, 0}}}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << (c.video ? " video" : ""));
        // 25 hours is past the 23-hour wait, so the gift is due in each case.
        UserData before = Calendar(c.count, 25 * HOUR);
        StartWith(before, c.video);
        if (c.video) {
            popup().ClaimWithRewardVideo();
            WatchToTheEnd();
        } else {
            popup().Claim();
        }
        EXPECT_EQ(Added(before), c.gift);
        EXPECT_EQ(UserData::Cache()->dailyRewardIndex, c.count + 1);
        // "day" is the count of gifts taken before this one, not a day of the cycle.
        EXPECT_TRUE(c.video ? Sent("ads_completed",
                                   {{"level", 4}, {"day", c.count}, {"why", "ClaimDailyReward"}})
                            : Sent("claim_daily_reward", {{"level", 4}, {"day", c.count}}));
        TearDownScene();
    }
}

TEST_F(DailyRewardTest, TheNextGiftIsDueMoreThan23HoursAfterTheLast) {
    UserData before = Calendar(2, 23 * HOUR);
    StartWith(before);
    EXPECT_FALSE(DailyReward::CanClaim()) << "exactly 23 hours";
    Open("dailyRewardGroup");
    EXPECT_FALSE(ButtonsEnabled());
    EXPECT_EQ(TextOf("DailyReward/subtitle"), "NEXT GIFT IN 00:00:00");
    // Called directly, past the disabled button: the claim checks the time itself.
    popup().Claim();
    EXPECT_TRUE(Added(before).empty());

    // One tick is enough, because the wait must be exceeded and not just reached.
    clock.Set(NOW + 1);
    EXPECT_TRUE(DailyReward::CanClaim()) << "a moment later";
    StepSeconds(5.1);
    EXPECT_TRUE(Shown("dailyRewardRedDot")) << "the HUD's refresh marks it";
    popup().Refresh();
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(TextOf("DailyReward/subtitle"), "A NEW GIFT EVERY DAY!");
    ASSERT_TRUE(Click("DailyReward/claimButtons/claimButton"));
    EXPECT_EQ(Added(before), (Gift{{MonsterType::Ranged, 3}}));
    driver->Step();
    // The wait runs from the new claim at NOW + 1, so the full 23 hours are left.
    EXPECT_EQ(TextOf("DailyReward/subtitle"), "NEXT GIFT IN 23:00:00");
}

TEST_F(DailyRewardTest, TheSpaceForTheDoubledGiftIsCheckedBeforeTheVideo) {
    // 14 units and a doubled gift make 16, one more than the grid holds.
    UserData before = Calendar(0, 0, 14);
    StartWith(before, true);
    Open("dailyRewardGroup");
    ASSERT_TRUE(Click("DailyReward/claimButtons/claimWithVideoButton"));
    EXPECT_EQ(Toast(), "NOT ENOUGH SPACE");
    EXPECT_TRUE(sdk->shows.empty());
    EXPECT_EQ(UserData::Cache()->dailyRewardIndex, 0) << "the calendar stays";
    EXPECT_TRUE(Added(before).empty());
    // 14 + 1 fits the 15 cells.
    ASSERT_TRUE(Click("DailyReward/claimButtons/claimButton"));
    EXPECT_EQ(Added(before), (Gift{{MonsterType::Melee, 0}}));

    // A full half refuses even the plain gift.
    UserData full = *UserData::Cache();
    // A day later the next gift is due, so the refusal comes from the 15 units on the grid and not
    // from the wait.
    clock.Set(NOW + 24 * HOUR);
    popup().Claim();
    EXPECT_EQ(Toast(), "NOT ENOUGH SPACE");
    EXPECT_EQ(UserData::Cache()->units.size(), full.units.size());
}

// Ticks on the days taken in this cycle, the mark on the day that is due; the seventh cell
// follows the same rule as the others.
TEST_F(DailyRewardTest, TheCalendarTicksTheDaysTakenAndMarksTheDayDue) {
    StartWith(Calendar(0, 0));
    Open("dailyRewardGroup");
    struct Case {
        int32_t count;
        bool due;
        int ticked;  // cells 0..ticked-1
        int marked;  // -1: none
    };
    // Ticks and mark follow count % 7: 10 gifts are one full cycle and 3 days, so cells 0 to 2 are
    // ticked and cell 3 is marked if due. After 7 gifts the ticks are gone.
    for (const Case& c :
         {Case{10, true, 3, 3}, Case{10, false, 3, -1}, Case{6, true, 6, 6}, Case{7, true, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << (c.due ? " due" : ""));
        // A reference into the live save: the cases change it in place and Refresh redraws the
        // open popup from it, with no new scene.
        UserData& cached = *UserData::Cache();
        cached.dailyRewardIndex = c.count;
        cached.claimDailyRewardTime = c.due ? NOW - 24 * HOUR : NOW - HOUR;
        popup().Refresh();
        for (int day = 0; day < 7; ++day) {
            SCOPED_TRACE(day);
            EXPECT_EQ(Shown(Cell(day, "check")), day < c.ticked);
            EXPECT_EQ(Shown(Cell(day, "redDot")), day == c.marked);
            EXPECT_EQ(popup().units[static_cast<size_t>(day)]->title->sprite,
                      day == c.marked ? "daily_title_active" : "daily_title");
        }
        EXPECT_EQ(ButtonsEnabled(), c.due);
    }
}

// A start with the clock a year ahead stored a claim time a year ahead; with the clock right
// again that time counts as now, so the next gift is a day away, not a year.
TEST_F(DailyRewardTest, AClaimTimeInTheFutureCountsAsNow) {
    UserData before = Calendar(2, -365 * 24 * HOUR);
    StartWith(before);
    // The stored time is already pulled back to NOW once the scene has started, before any claim.
    EXPECT_EQ(UserData::Cache()->claimDailyRewardTime, NOW);
    EXPECT_FALSE(DailyReward::CanClaim());
    EXPECT_EQ(DailyReward::TicksToNextGift(), 23 * HOUR);
    clock.Set(NOW + 23 * HOUR + 1);
    EXPECT_TRUE(DailyReward::CanClaim());
    Open("dailyRewardGroup");
    ASSERT_TRUE(Click("DailyReward/claimButtons/claimButton"));
    EXPECT_EQ(UserData::Cache()->dailyRewardIndex, 3);
    // The claim stores the moment it was made, not the corrected time.
    EXPECT_EQ(UserData::Cache()->claimDailyRewardTime, NOW + 23 * HOUR + 1);
}

}  // namespace
