#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

namespace {

TEST(AnalyticsManagerTest, EventsGoOutOnePerFrameInOrder) {
    platform::HeadlessDriver driver;
    driver.engine().CreateScene("game");
    driver.engine().CreateObject("Analytics").AddComponent<AnalyticsManager>();
    driver.Step();
    ASSERT_TRUE(AnalyticsManager::I()->ServicesInitialized());
    platform::LogCapture log;
    AnalyticsManager::LogEvent("win",
                               {AnalyticsParameter("level", 3), AnalyticsParameter("adsCount", 0)});
    AnalyticsManager::LogEvent(
        "ads_completed", {AnalyticsParameter("level", 4), AnalyticsParameter("why", "AddMelee")});
    AnalyticsManager::LogEvent("lose", {AnalyticsParameter("level", 5)});
    EXPECT_EQ(AnalyticsManager::Queue().size(), 3u);
    const std::vector<std::string> lines = {"[Analytics] win level=3 adsCount=0",
                                            "[Analytics] ads_completed level=4 why=\"AddMelee\"",
                                            "[Analytics] lose level=5"};
    for (size_t frame = 0; frame < lines.size(); ++frame) {
        driver.Step();
        EXPECT_EQ(log.Count("[Analytics]"), frame + 1);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Information, lines[frame])) << frame;
    }
    AnalyticsManager::SetMaxLevel(7);
    EXPECT_EQ(AnalyticsManager::MaxLevelProperty(), "7");
}

}  // namespace
