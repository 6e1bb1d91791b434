/*
 * Checks the planning of reminder notifications, the report of a start made through a reminder,
 * and the loading of reminder texts. Each run builds an engine with scripted analytics and
 * notification services, starts the manager on a scene object, and steps frames while the test
 * inspects what was scheduled or sent. A fixed time zone and a manual clock make the local
 * delivery times repeatable. Planning is spread over frames, so the tests must step far enough
 * before they read the schedule.
 */
#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/notifications/NotificationSystem.h"
#include "platform/notifications/ScriptedNotificationService.h"
#include "platform/store/ScratchFolder.h"
#include "platform/time/LocalTime.h"
#include "platform/time/UtcClock.h"
#include "services/AnalyticsManager.h"
#include "services/ReminderTexts.h"

namespace {

using platform::DependencyStatus;

// Central European time, summer time from the last Sunday of March: written out, so the test
// needs no time-zone database.
class TimeZone {
public:
    // Switches the time zone of the whole process for the lifetime of the object. The former value
    // is copied into a string because setenv may invalidate the pointer getenv returned; no stored
    // value means the variable was unset, and the destructor then unsets it again.
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            previous_ = old;
        }
        setenv("TZ", tz, 1);
        // The C library takes over a changed TZ reliably only through tzset, so both the change
        // and the restoration end with it.
        tzset();
    }
    ~TimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// 2024-03-20 19:00 UTC: 20:00 in Berlin, eleven days before summer time starts.
const int64_t START = platform::UtcClock::FromUnixSeconds(1710961200);

// One run of the program: an engine whose services are scripted, analytics waiting for the
// test to answer its check, and a reminder left by an earlier start.
struct ReminderRun {
    ReminderRun() {
        platform::Engine& engine = driver.engine();
        auto scripted = std::make_unique<platform::ScriptedAnalyticsService>(std::nullopt);
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. From
        // then on the object belongs to the engine side.
        analytics = scripted.get();
        engine.System<platform::AnalyticsSystem>().Use(std::move(scripted));
        notifications = engine.System<platform::NotificationSystem>().Scripted();
        // The channel starts with the description "old", so a test can tell that the manager
        // replaced the description under the same channel id.
        notifications->Initialize({{"reminder_channel", "Reminder Channel", "old"}});
        old.title = "old";
        old.group = "reminder_channel";
        // Times are in clock ticks, so this is one tick before START and not one second.
        old.deliveryTime = START - 1;
        // The id is kept so that a test can show none of the new reminders is the old one.
        old.id = notifications->Schedule(old);
        engine.CreateScene("game");
    }

    // The services object of the game scene, started.
    NotificationManager& Start() {
        platform::SceneObject& services = driver.engine().CreateObject("Services");
        services.AddComponent<platform::NotificationCenter>();
        services.AddComponent<AnalyticsManager>();
        auto& manager = services.AddComponent<NotificationManager>();
        // The texts are filled in before the frame is stepped, so they are in place when planning
        // begins.
        manager.title = "Your army is waiting";
        manager.text = "Come back and fight";
        driver.Step();
        return manager;
    }

    size_t Sent(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : analytics->Events()) {
            n += e.name == name ? 1 : 0;
        }
        return n;
    }

    // The two pointers below refer to services held through this driver's engine and must not be
    // used after it is gone.
    platform::HeadlessDriver driver;
    platform::ScriptedAnalyticsService* analytics = nullptr;
    platform::ScriptedNotificationService* notifications = nullptr;
    platform::Notification old;
};

class NotificationManagerTest : public ::testing::Test {
protected:
    // In this POSIX rule the sign is reversed, so CET-1 means one hour ahead of UTC. M3.5.0 is the
    // last Sunday of March, at the default hour of 02:00, and M10.5.0/3 is the last Sunday of
    // October at 03:00.
    TimeZone berlin{"CET-1CEST,M3.5.0,M10.5.0/3"};
    platform::UtcClock::Manual clock{START};
};

// Reminders fall 1, 2, 3, 5, 7, 15 and 30 days after the start, at the start's local hour. For
// example, 20 March plus 15 days is 4 April, and plus 30 days is 19 April.
TEST_F(NotificationManagerTest, AStartAt20PlansSevenRemindersAt20LocalAndRemovesTheOldOnes) {
    ReminderRun run;
    auto& notifications = run.notifications;
    auto& driver = run.driver;
    platform::LogCapture log;
    run.Start();
    EXPECT_TRUE(NotificationManager::Initialized());
    EXPECT_EQ(notifications->Channels(),
              (std::vector<platform::NotificationChannel>{
                  {"reminder_channel", "Reminder Channel", "Reminder notifications"}}));
    EXPECT_EQ(notifications->CancelAllCalls(), 1);
    EXPECT_TRUE(notifications->Scheduled().empty()) << "the old reminder is gone";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Information, "NotificationManager Initialized"));

    // One reminder per frame; the clock moving meanwhile changes nothing.
    for (size_t frame = 1; frame <= 7; ++frame) {
        // Seven advances of 30 seconds add up to 3.5 minutes. The delivery times below still read
        // exactly 20:00:00, so they all count from the moment of the start.
        clock.AdvanceSeconds(30);
        driver.Step();
        EXPECT_EQ(notifications->Scheduled().size(), frame);
    }
    // Three spare frames show that planning stops after the seventh reminder.
    driver.Step(3);
    std::vector<platform::Notification> planned = notifications->Scheduled();
    ASSERT_EQ(planned.size(), 7u);
    const std::vector<std::string> expected = {
        "2024-03-21 20:00:00", "2024-03-22 20:00:00", "2024-03-23 20:00:00", "2024-03-25 20:00:00",
        "2024-03-27 20:00:00", "2024-04-04 20:00:00", "2024-04-19 20:00:00"};
    for (size_t i = 0; i < planned.size(); ++i) {
        EXPECT_EQ(platform::LocalTime::Format(planned[i].deliveryTime), expected[i]);
        EXPECT_EQ(planned[i].title, "Your army is waiting");
        EXPECT_EQ(planned[i].body, "Come back and fight");
        EXPECT_EQ(planned[i].group, "reminder_channel");
        EXPECT_FALSE(planned[i].badgeNumber);
        EXPECT_FALSE(planned[i].reschedule);
        EXPECT_NE(planned[i].id, run.old.id);
    }
    // Past the change to summer time the same local hour is one hour less away.
    const int64_t hour = 3600 * platform::UtcClock::TICKS_PER_SECOND;
    // 20:00 is 19:00 UTC in winter time and 18:00 UTC in summer time. Fifteen days are therefore
    // 359 hours here instead of 360, while the 27 March reminder, before the change, is a full 168
    // hours away.
    EXPECT_EQ(planned[5].deliveryTime - START, 15 * 24 * hour - hour);
    EXPECT_EQ(planned[4].deliveryTime - START, 7 * 24 * hour);
    EXPECT_EQ(run.Sent("open_app_by_notification"), 0u);
}

TEST_F(NotificationManagerTest, OpenedByAReminderReportsItOnceAnalyticsIsReady) {
    struct Case {
        const char* name;
        bool opened;
        size_t events;
    };
    for (Case c : {Case{"opened", true, 1}, Case{"not opened", false, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, so events sent in one cannot be counted in the other.
        ReminderRun run;
        if (c.opened) {
            // Set before the start, as if the program had been launched by tapping this reminder.
            run.notifications->openedBy = run.old;
        }
        platform::LogCapture log;
        run.Start();
        // Twenty frames without an answer show that the event is held back and not merely slow;
        // after the answer it must be sent once and not be repeated.
        run.driver.Step(20);
        EXPECT_EQ(run.Sent("open_app_by_notification"), 0u) << "analytics is not ready yet";
        run.analytics->Answer(DependencyStatus::Available);
        run.driver.Step(20);
        EXPECT_EQ(run.Sent("open_app_by_notification"), c.events);
        EXPECT_EQ(log.Count("open_app_by_notification"), c.events);
        if (c.opened) {
            // Reading the first event is valid only in this case, because the other one sends
            // none.
            EXPECT_TRUE(run.analytics->Events().front().parameters.empty());
        }
    }
}

TEST_F(NotificationManagerTest, SendNotificationWithAnEmptyChannelUsesTheReminderChannel) {
    ReminderRun run;
    NotificationManager& manager = run.Start();
    // Eight frames cover all seven planned reminders, so the last entry below is the one sent by
    // hand.
    run.driver.Step(8);
    // The badge number and the reschedule flag are set here because planned reminders leave both
    // unset, which shows they are passed through.
    manager.SendNotification("t", "b", START + 5, 4, true, "");
    platform::Notification last = run.notifications->Scheduled().back();
    EXPECT_EQ(last.group, "reminder_channel");
    EXPECT_EQ(last.badgeNumber, 4);
    EXPECT_TRUE(last.reschedule);
    EXPECT_EQ(last.deliveryTime, START + 5);
}

TEST_F(NotificationManagerTest, ASecondStartInTheSameRunIsRefusedAndPlansNothing) {
    ReminderRun run;
    run.Start();
    run.driver.Step(8);
    // Capture begins after the first start, so only messages of the second one are counted.
    platform::LogCapture log;
    // The game scene loaded again brings its own planner.
    platform::SceneObject& again = run.driver.engine().CreateObject("Services");
    again.AddComponent<platform::NotificationCenter>();
    again.AddComponent<NotificationManager>();
    run.driver.Step(8);
    EXPECT_EQ(log.Count("NotificationsManager already initialized."), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    // Still one cancel call: a refused start must not wipe the plan it leaves in force, and the
    // seven reminders stay.
    EXPECT_EQ(run.notifications->CancelAllCalls(), 1);
    EXPECT_EQ(run.notifications->Scheduled().size(), 7u);
}

// An error has to name the file, the entry and the field. When the "reminder" object itself is
// missing, the entry is empty and "reminder" is the field.
TEST(ReminderTextsTest, TheShippedTextsLoadAndABadFileNamesEntryAndField) {
    ReminderTexts shipped = ReminderTexts::Load(MA_ASSETS_DIR);
    EXPECT_FALSE(shipped.title.empty());
    EXPECT_FALSE(shipped.text.empty());

    struct Case {
        const char* json;
        const char* entry;
        const char* field;
    };
    // One character over the limit, the shortest title that must be refused for its length.
    const std::string longTitle(ReminderTexts::MAX_TITLE + 1, 'x');
    const std::string tooLong = R"({"reminder": {"title": ")" + longTitle + R"(", "text": "t"}})";
    const std::vector<Case> cases = {
        {R"({"title": "t", "text": "t"})", "", "reminder"},
        {R"({"reminder": {"text": "t"}})", "reminder", "title"},
        {R"({"reminder": {"title": "", "text": "t"}})", "reminder", "title"},
        {R"({"reminder": {"title": "t", "text": 7}})", "reminder", "text"},
        {tooLong.c_str(), "reminder", "title"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(folder.Path() / ReminderTexts::FILE_NAME) << c.json;
        try {
            ReminderTexts::Load(folder.Path());
            // Reached only when Load did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const platform::DataError& e) {
            EXPECT_EQ(std::filesystem::path(e.File()).filename(), "reminders.json") << c.json;
            EXPECT_EQ(e.Entry(), c.entry) << c.json;
            EXPECT_EQ(e.Field(), c.field) << c.json;
        }
    }
}

}  // namespace
