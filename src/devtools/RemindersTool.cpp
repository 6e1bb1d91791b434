#include "devtools/RemindersTool.h"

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

using Row = std::array<std::string, 5>;

// "in 2 d 23 h", or "past" once shown.
std::string FromNow(int64_t deliveryTicks, int64_t nowTicks) {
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
    platform::KeyValueStore store(file);
    platform::LocalNotificationService service(store);
    std::vector<platform::Notification> planned = service.Scheduled();
    if (planned.empty()) {
        out << "No reminders planned in " << file.string() << "\n";
        return 0;
    }
    const int64_t now = platform::UtcClock::NowTicks();
    std::vector<Row> rows;
    for (const platform::Notification& n : planned) {
        rows.push_back({std::to_string(n.id), platform::LocalTime::Format(n.deliveryTime),
                        FromNow(n.deliveryTime, now), n.group, n.title});
    }
    const Row header{"id", "local time", "from now", "channel", "title"};
    std::array<size_t, 5> width{};
    for (size_t c = 0; c < width.size(); ++c) {
        width[c] = header[c].size();
        for (const Row& r : rows) {
            width[c] = std::max(width[c], r[c].size());
        }
    }
    auto print = [&](const Row& r) {
        for (size_t c = 0; c < r.size(); ++c) {
            out << r[c];
            if (c + 1 < r.size()) {
                out << std::string(width[c] - r[c].size() + 2, ' ');
            }
        }
        out << "\n";
    };
    print(header);
    for (const Row& r : rows) {
        print(r);
    }
    // Every reminder of one start carries the same text; show each different one once.
    std::vector<std::string> texts;
    for (const platform::Notification& n : planned) {
        if (std::find(texts.begin(), texts.end(), n.body) == texts.end()) {
            texts.push_back(n.body);
            out << "text: " << n.body << "\n";
        }
    }
    return 0;
}
