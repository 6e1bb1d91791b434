/*
 * Checks that planned notifications outlive the service that planned them, that a notification id
 * given to a new service finds the entry that opened the run, and that entries it cannot read are
 * dropped with a warning. Each test puts a key-value store in a scratch folder and a service on
 * top of it, so one service hands its state to the next through the store alone. A group has to be
 * announced by Initialize before Schedule accepts a notification for it.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScratchFolder.h"

namespace platform {
namespace {

Notification Reminder(std::string title, int64_t when) {
    Notification n;
    n.title = std::move(title);
    n.body = "body";
    n.group = "reminder_channel";
    n.deliveryTime = when;
    return n;
}

TEST(LocalNotificationServiceTest, PlannedRemindersLastInTheStoreAndOneCanOpenTheNextRun) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / KeyValueStore::FILE_NAME;
    int second = 0;
    {
        // This scope ends the first service and its store before the same file is opened again
        // below, so what the second run sees was read back from the file.
        KeyValueStore store(file);
        LocalNotificationService service(store);
        EXPECT_THROW(service.Schedule(Reminder("before the channel", 1)), std::invalid_argument);
        service.Initialize({{"reminder_channel", "Reminder Channel", "Reminder notifications"}});
        Notification badged = Reminder("first", 100);
        badged.badgeNumber = 3;
        // The refused call above used up no id: the first accepted one is still 1.
        EXPECT_EQ(service.Schedule(badged), 1);
        second = service.Schedule(Reminder("second", 200));
        service.SetReschedule(second, true);
    }
    KeyValueStore store(file);
    // The second argument is the id of the notification that opened this run, here 2.
    LocalNotificationService next(store, second);
    std::vector<Notification> planned = next.Scheduled();
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[0].badgeNumber, 3);
    EXPECT_EQ(planned[1].title, "second");
    EXPECT_TRUE(planned[1].reschedule);
    ASSERT_TRUE(next.OpenedBy());
    EXPECT_EQ(*next.OpenedBy(), planned[1]);

    next.CancelAll();
    EXPECT_TRUE(next.Scheduled().empty());
    EXPECT_EQ(next.OpenedBy()->title, "second") << "looked up before any cancel";
    // Ids 1 and 2 came from the earlier run and the list is empty by now, so 3 shows that
    // numbering does not start over from what is still planned.
    EXPECT_EQ(next.Schedule(Reminder("third", 300)), 3) << "ids are never reused";

    LogCapture log;
    LocalNotificationService unknown(store, 42);
    EXPECT_FALSE(unknown.OpenedBy());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Numbers that are no integer of their field's type (found by fuzz_notification_entries: a
// float beyond int converted with undefined behaviour) drop the entry like any unreadable one.
TEST(LocalNotificationServiceTest, NumbersThatDoNotFitTheirFieldDropTheEntry) {
    ScratchFolder folder;
    KeyValueStore store(folder.Path() / KeyValueStore::FILE_NAME);
    const std::string fields = R"("title":"t","body":"b","group":"g")";
    // The other fields are valid in each entry, so the number alone causes the drop. For example,
    // 3000000000 is whole but above 2147483647, the largest 32-bit int.
    for (const std::string& entry :
         {R"({"id":2e35,"deliveryTime":1,)" + fields + "}",
          R"({"id":3000000000,"deliveryTime":1,)" + fields + "}",
          R"({"id":1,"deliveryTime":1.5,)" + fields + "}",
          R"({"id":1,"deliveryTime":1,"badgeNumber":-1e300,)" + fields + "}"}) {
        store.SetString(LocalNotificationService::PENDING_KEY, "[" + entry + "]");
        // A fresh capture for each entry keeps the count below at one.
        LogCapture log;
        LocalNotificationService service(store);
        EXPECT_TRUE(service.Scheduled().empty()) << entry;
        EXPECT_EQ(log.Count("Planned notifications unreadable, dropped"), 1u) << entry;
    }
}

// The entries are store text another program may have written: nested too deep, they are
// dropped with a warning like any unreadable entry, and the next plan writes them afresh.
TEST(LocalNotificationServiceTest, DeeplyNestedEntriesAreDroppedWithAWarning) {
    ScratchFolder folder;
    KeyValueStore store(folder.Path() / KeyValueStore::FILE_NAME);
    // The brackets balance, so depth is what makes this text unreadable. It goes under both keys,
    // hence the two warnings expected below.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    store.SetString(LocalNotificationService::PENDING_KEY, deep);
    store.SetString(LocalNotificationService::CHANNELS_KEY, deep);
    LogCapture log;
    LocalNotificationService service(store);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(service.Channels().empty());
    EXPECT_EQ(log.Count("nested deeper than 16 levels"), 2u);
    service.Initialize({{"reminder_channel", "Reminder Channel", "Reminder notifications"}});
    EXPECT_EQ(service.Schedule(Reminder("after", 100)), 1);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].title, "after");
}

}  // namespace
}  // namespace platform
