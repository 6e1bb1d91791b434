/*
 * Times saving a filled player record and loading it again once it has been saved. Each benchmark
 * sets up its store folder before touching the record and turns stderr logging off, so log output
 * does not distort the timing.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "player/UserData.h"
#include "support/StoreFolder.h"

namespace {

std::shared_ptr<UserData> FullArmy() {
    auto data = UserData::Load();
    data->coin = 123456789;
    data->level = 42;
    data->claimIdleRewardTime = 638400000000000000;
    data->claimDailyRewardTime = 638400000000000000;
    for (int i = 0; i < 15; ++i) {
        // Kinds alternate and levels run from 0 to 13, then wrap: the last unit, 14, is a level 0
        // melee at column 2, row 2.
        data->units.push_back(MonsterIngameData{i % 2 ? MonsterType::Ranged : MonsterType::Melee,
                                                i % 14, MyVector2Int(i % 5 - 2, i / 5)});
    }
    return data;
}

// Encrypt, encode, tag and one synced SQLite transaction.
void BM_UserDataSave(benchmark::State& state) {
    StoreFolder folder("ma-bench-" + std::to_string(::getpid()));
    platform::Log::SetStderrEnabled(false);
    auto data = FullArmy();
    for (auto _ : state) {
        // Changing the coins gives every save a record that differs from the one before.
        data->coin += 1;
        data->Save();
    }
}
BENCHMARK(BM_UserDataSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// What every writer pays to read the record after the first load: JSON from the plain bytes.
void BM_UserDataCachedLoad(benchmark::State& state) {
    StoreFolder folder("ma-bench-" + std::to_string(::getpid()));
    platform::Log::SetStderrEnabled(false);
    FullArmy()->Save();
    for (auto _ : state) {
        auto loaded = UserData::Load();
        benchmark::DoNotOptimize(loaded->coin);
    }
}
BENCHMARK(BM_UserDataCachedLoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
