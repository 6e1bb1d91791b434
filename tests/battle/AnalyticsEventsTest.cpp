// The whole road of an analytics event: the level flow reports it, the manager sends it,
// the local service writes it and `merge-arena events` prints it.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "GameSceneFixture.h"
#include "devtools/EventsTool.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/time/UtcClock.h"
#include "services/AnalyticsManager.h"
#include "support/Records.h"

namespace {

using AnalyticsEventsTest = GameSceneFixture;

// Splits each line on whitespace, so column padding vanishes and the heading "time (UTC)" becomes
// two cells. A blank line still yields an empty row and counts in the row total.
std::vector<std::vector<std::string>> Rows(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) {
            row.push_back(w);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(AnalyticsEventsTest, PlayedLevelsReachTheEventsFileAndTheTable) {
    // 1710961200 is 2024-03-20 19:00:00 UTC, the minute in which the first, unreported fight is
    // played.
    platform::UtcClock::Manual clock(platform::UtcClock::FromUnixSeconds(1710961200));
    auto local = std::make_unique<platform::LocalAnalyticsService>(folder_.Path());
    // Taken before the move below empties `local`; the pointer is needed later to wait on the
    // service.
    platform::LocalAnalyticsService* service = local.get();
    engine().System<platform::AnalyticsSystem>().Use(std::move(local));
    // Shown as level 2.
    Start(testsupport::Saved(1, 0, {testsupport::Unit(MonsterType::Melee, 0, 0, 2)}));
    service->WaitForCheck();
    StepSeconds(0.1);
    ASSERT_TRUE(AnalyticsManager::I()->ServicesInitialized());

    // Plays one fight to its end. The clock moves a minute only afterwards, so the four fights
    // fall at 19:00, 19:01, 19:02 and 19:03 and each expected row has its own time.
    auto play = [this, &clock](bool win) {
        game().StartFight();
        KillAll(win);
        StepSeconds(3.0);
        clock.AdvanceSeconds(60);
    };
    play(true);  // level 2: not reported
    game().NextLevel();
    WaitForPrepare();
    play(true);
    game().NextLevel();
    WaitForPrepare();
    play(false);
    // Retrying stays on the lost level, which is why level 4 appears twice below, first as a loss
    // and then as a win.
    game().RetryLevel();
    WaitForPrepare();
    play(true);

    std::ostringstream all;
    EventsTool::Run(folder_.Path(), std::nullopt, all);
    std::cout << all.str();
    using Row = std::vector<std::string>;
    const std::vector<Row> events = {
        {"2024-03-20T19:01:00.000Z", "win", "level=3", "adsCount=0", "2"},
        {"2024-03-20T19:02:00.000Z", "lose", "level=4", "adsCount=0", "3"},
        {"2024-03-20T19:03:00.000Z", "win", "level=4", "adsCount=0", "3"},
    };
    std::vector<Row> rows = Rows(all.str());
    // Two lines precede the events, so three events make five rows; the unreported level 2 would
    // make a sixth.
    ASSERT_EQ(rows.size(), 2 + events.size()) << all.str();
    EXPECT_EQ(rows[0], (Row{"time", "(UTC)", "event", "parameters", "ml"}));
    EXPECT_EQ(std::vector<Row>(rows.begin() + 2, rows.end()), events);

    std::ostringstream tail;
    // A limit of 1 keeps both leading lines and only the newest event, hence three rows.
    EventsTool::Run(folder_.Path(), 1, tail);
    rows = Rows(tail.str());
    ASSERT_EQ(rows.size(), 3u) << tail.str();
    EXPECT_EQ(rows[2], events.back());
}

}  // namespace
