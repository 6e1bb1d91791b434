#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/KeyValueStore.h"

namespace {

// A fresh folder under the temporary folder, removed afterwards.
struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("ma-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count))) {
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
    static inline int count = 0;
};

// One event of the catalogue as the frame sends it: format, append, flush. Arg: the size
// limit in KiB (small limits rotate often).
void BM_LocalEvent(benchmark::State& state) {
    Folder folder;
    platform::LocalAnalyticsService::Settings settings;
    settings.eventsLimit = static_cast<uintmax_t>(state.range(0)) * 1024;
    platform::LocalAnalyticsService service(folder.path, settings);
    service.SetUserProperty("ml", "12");
    for (auto _ : state) {
        service.LogEvent("ads_completed", {platform::AnalyticsParameter("level", 13),
                                           platform::AnalyticsParameter("coin", int64_t{25000}),
                                           platform::AnalyticsParameter("why", "BattyReward")});
    }
}
BENCHMARK(BM_LocalEvent)->Arg(1024)->Arg(16);

// One reminder planned: the frame's share of the start's seven.
void BM_PlanReminder(benchmark::State& state) {
    Folder folder;
    platform::KeyValueStore store(folder.path / platform::KeyValueStore::FILE_NAME);
    platform::LocalNotificationService service(store);
    service.Initialize({{"reminder_channel", "Reminder Channel", "Reminder notifications"}});
    platform::Notification n;
    n.title = "Your army is waiting";
    n.body = "New enemies are lining up. Merge your heroes and win the next level!";
    n.group = "reminder_channel";
    int planned = 0;
    for (auto _ : state) {
        if (++planned % 7 == 0) {
            service.CancelAll();
        }
        n.deliveryTime = planned;
        benchmark::DoNotOptimize(service.Schedule(n));
    }
}
BENCHMARK(BM_PlanReminder)->Unit(benchmark::kMicrosecond);

}  // namespace
