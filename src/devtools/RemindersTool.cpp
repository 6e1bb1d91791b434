/*
 * Prints the reminders found in a data folder's store: a table with one row per notification, then
 * the body texts. The store is opened read-only, and the notification service built on it supplies
 * the list for both parts. A missing store file and an empty plan each end the run early with a
 * message and exit code 0.
 */
#include "devtools/RemindersTool.h"

#include "devtools/TextTable.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/LocalTime.h"
#include "platform/time/UtcClock.h"

namespace {

// "in 2 d 23 h", or "past" once shown.
std::string FromNow(int64_t deliveryTicks, int64_t nowTicks) {
    // Integer division drops fractions of a second, so a delivery less than one second ahead also
    // reads "past". For 93780 seconds the steps below give 1 day, 2 hours (7380 / 3600) and 3
    // minutes (180 / 60).
    int64_t seconds = (deliveryTicks - nowTicks) / platform::UtcClock::TICKS_PER_SECOND;
    if (seconds <= 0) {
        return "past";
    }
    int64_t days = seconds / 86400;
    int64_t hours = (seconds % 86400) / 3600;
    int64_t minutes = (seconds % 3600) / 60;
    return "in " + std::to_string(days) + " d " + std::to_string(hours) + " h " +
           std::to_string(minutes) + " min";
}

}  // namespace

int RemindersTool::Run(const std::filesystem::path& dataFolder, std::ostream& out) {
    const std::filesystem::path file = dataFolder / platform::KeyValueStore::FILE_NAME;
    if (!std::filesystem::exists(file)) {
        out << "No store in " << dataFolder.string() << ": nothing planned\n";
        return 0;
    }
    platform::KeyValueStore::OpenOptions reading;
    reading.readOnly = true;
    platform::KeyValueStore store(file, reading);
    platform::LocalNotificationService service(store);
    std::vector<platform::Notification> planned = service.Scheduled();
    if (planned.empty()) {
        out << "No reminders planned in " << file.string() << "\n";
        return 0;
    }
    // Read once, so that every row is measured from the same instant.
    const int64_t now = platform::UtcClock::NowTicks();
    TextTable table({"id", "local time", "from now", "channel", "title"});
    for (const platform::Notification& n : planned) {
        table.Add({std::to_string(n.id), platform::LocalTime::Format(n.deliveryTime),
                   FromNow(n.deliveryTime, now), n.group, n.title});
    }
    table.Print(out);
    // Every reminder of one start carries the same text; show each different one once.
    std::vector<std::string> texts;
    for (const platform::Notification& n : planned) {
        // A linear search keeps the texts in the order of their first reminder.
        if (std::find(texts.begin(), texts.end(), n.body) == texts.end()) {
            texts.push_back(n.body);
            out << "text: " << n.body << "\n";
        }
    }
    return 0;
}
