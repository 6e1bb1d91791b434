/*
 * Checks how events, user properties and crash reports travel from the manager's static calls to
 * the analytics service, before, after and without a successful dependency check. The fixture
 * gives the engine a scripted service, adds a manager and steps one frame, by which time the check
 * has been asked. A test then answers the check and steps frames, because queued events leave one
 * per frame and nothing shows in the service until a step has run. The service keeps a record of
 * what reached it, and the tests compare that record with what they sent.
 */
#include "services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"
#include "services/AnalyticsEvents.h"

namespace {

using platform::DependencyStatus;
using Event = platform::ScriptedAnalyticsService::Event;

// A manager over a scripted service whose dependency check waits until the test answers it.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    AnalyticsManagerTest() {
        auto scripted = std::make_unique<platform::ScriptedAnalyticsService>(std::nullopt);
        // Taken before the move below, which leaves `scripted` empty; from then on this pointer is
        // the fixture's only way to the service.
        service = scripted.get();
        // The service goes in before a manager exists, so the check asked during the step below is
        // asked of this one.
        driver.engine().System<platform::AnalyticsSystem>().Use(std::move(scripted));
        driver.engine().CreateScene("game");
        // Kept so that a test can destroy the first manager's object and start a second one.
        first = AddManager().ref();
        driver.Step();
    }

    platform::SceneObject& AddManager() {
        platform::SceneObject& services = driver.engine().CreateObject("Services");
        services.AddComponent<AnalyticsManager>();
        return services;
    }
    // Answers the check; the answer reaches the manager on the next frame.
    void Answer(DependencyStatus status) {
        service->Answer(status);
        driver.Step();
    }

    // Members are destroyed in reverse order, so `first` goes before the engine that holds its
    // object.
    platform::HeadlessDriver driver;
    platform::ScriptedAnalyticsService* service = nullptr;
    platform::Ref<platform::SceneObject> first;
};

TEST_F(AnalyticsManagerTest, AnEventBeforeTheCheckAnsweredIsNeverSentButMlIsSetAtOnce) {
    ASSERT_EQ(service->ChecksAsked(), 1);
    AnalyticsManager::LogEvent(AnalyticsEvents::WIN, {AnalyticsParameter("level", 3)});
    AnalyticsManager::SetMaxLevel(4);
    EXPECT_EQ(service->Property("ml"), "4") << "the property does not wait for the check";
    // Nothing waits in the queue: the event was refused at the call, not held until the answer.
    EXPECT_TRUE(AnalyticsManager::Queue().empty());

    Answer(DependencyStatus::Available);
    ASSERT_TRUE(AnalyticsManager::I()->ServicesInitialized());
    // Three frames would be time enough for a held event to leave, at one a frame.
    driver.Step(3);
    EXPECT_TRUE(service->Events().empty()) << "dropped, not held back";

    // Once the check has passed the same route works: `false` selects "lose", 5 becomes `level`
    // and 2 becomes `adsCount`.
    AnalyticsEvents::LevelEnd(false, 5, 2);
    driver.Step();
    EXPECT_EQ(service->Events(),
              (std::vector<Event>{
                  {"lose",
                   {AnalyticsParameter("level", 5), AnalyticsParameter("adsCount", int64_t{2})}}}));
}

TEST_F(AnalyticsManagerTest, ThreeEventsOfOneFrameLeaveOnThreeFramesInOrder) {
    Answer(DependencyStatus::Available);
    // The three calls come with no step between them, so they share a frame. The batty reason
    // carries its 250 coins as well as its name; the add-unit reason carries a name only.
    AnalyticsEvents::AdsCompleted(4, AnalyticsEvents::BattyReason(250));
    AnalyticsEvents::AdsCompleted(4, AnalyticsEvents::AddUnitReason(MonsterType::Ranged));
    AnalyticsEvents::ClaimDailyReward(4, 7);
    const std::vector<Event> expected = {
        {"ads_completed",
         {AnalyticsParameter("level", 4), AnalyticsParameter("coin", int64_t{250}),
          AnalyticsParameter("why", "BattyReward")}},
        {"ads_completed", {AnalyticsParameter("level", 4), AnalyticsParameter("why", "AddRanged")}},
        {"claim_daily_reward", {AnalyticsParameter("level", 4), AnalyticsParameter("day", 7)}},
    };
    // After the step for index 0 one event has arrived, after index 1 two, and so on. Comparing
    // the newest one each time proves the order as well as the pace.
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        driver.Step();
        ASSERT_EQ(service->Events().size(), frame + 1);
        EXPECT_EQ(service->Events().back(), expected[frame]);
    }
    // Two more frames over an empty queue must send nothing again.
    driver.Step(2);
    EXPECT_EQ(service->Events().size(), expected.size());
}

TEST_F(AnalyticsManagerTest, AFailedCheckLogsItsStatusAndDropsEverythingAfter) {
    platform::LogCapture log;
    Answer(DependencyStatus::NoPermission);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "Could not resolve all analytics dependencies: NoPermission"));
    EXPECT_FALSE(AnalyticsManager::I()->ServicesInitialized());
    EXPECT_EQ(AnalyticsManager::I()->LastDependencyStatus(), DependencyStatus::NoPermission);
    // One call for each route to the service: event, crash line and crash key. All three must stay
    // shut after a failed check, not just the events.
    AnalyticsEvents::AdsCompleted(2, {AnalyticsEvents::WHY_END_GAME_X_COIN});
    AnalyticsManager::Log("after the failure");
    AnalyticsManager::SetCrashCustomKey("stage", "Fight");
    driver.Step(3);
    EXPECT_TRUE(service->Events().empty());
    EXPECT_TRUE(service->CrashLines().empty());
    EXPECT_TRUE(service->CrashKeys().empty());
}

TEST_F(AnalyticsManagerTest, ASecondStartWarnsAndKeepsTheRunningService) {
    // Answered first, so that the second manager meets a service that is already running.
    Answer(DependencyStatus::Available);
    platform::LogCapture log;
    // The game scene loaded again brings a new manager.
    first->Destroy();
    driver.Step();
    AddManager();
    driver.Step();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "AnalyticsManager was already started"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    // Still the one check that the fixture's manager asked; the second manager asked none.
    EXPECT_EQ(service->ChecksAsked(), 1) << "the service starts once per run";
    // No new answer is given here, so this event gets through only if the new manager takes over
    // the ready state.
    AnalyticsEvents::OpenAppByNotification();
    driver.Step();
    EXPECT_EQ(service->Events(), (std::vector<Event>{{"open_app_by_notification", {}}}));
}

TEST_F(AnalyticsManagerTest, CrashLogLinesAndKeysWhenReadyAndTheirErrorsSwallowed) {
    // The exact comparison of the crash lines below also proves that this one was dropped and not
    // kept for later.
    AnalyticsManager::Log("too early");
    Answer(DependencyStatus::Available);
    platform::LogCapture log;
    AnalyticsManager::Log("level 3 set up");
    AnalyticsManager::SetCrashCustomKey("level", "3");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Information, "[Analytics] level 3 set up"));
    EXPECT_EQ(service->CrashLines(), std::vector<std::string>{"level 3 set up"});
    EXPECT_EQ(service->CrashKeys(),
              (std::vector<std::pair<std::string, std::string>>{{"level", "3"}}));

    // From here the service fails on crash reports, and neither call may let that failure out to
    // its caller.
    service->failCrashReports = true;
    EXPECT_NO_THROW(AnalyticsManager::Log("while the service is down"));
    EXPECT_NO_THROW(AnalyticsManager::SetCrashCustomKey("level", "4"));
    // Flags are sent as the integers 1 and 0.
    EXPECT_EQ(AnalyticsManager::BoolParameter("first", true), AnalyticsParameter("first", 1));
    EXPECT_EQ(AnalyticsManager::BoolParameter("first", false), AnalyticsParameter("first", 0));
}

}  // namespace
