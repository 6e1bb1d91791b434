// The real game's headless speed: the game scene with its HUD, looks, services and sound as
// `merge-arena --headless` runs it (no renderer), against what the fight benchmark of the
// units alone (bench_units) does. Pin it to one core: taskset -c 3 bench_headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sstream>

#include "app/LocalServices.h"
#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "devtools/Simulator.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "services/AudioOutput.h"
#include "support/FullArmies.h"
#include "support/StoreFolder.h"
#include "ui/UIManager.h"
#include "units/Monster.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

// This thread's CPU seconds: the fight's own work, without the wait for the disk at its end
// (the level's result is saved durably, which on a busy disk takes tens of milliseconds).
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// From the FIGHT button to the end of the level; frames stepped. Its own function, so a
// profiler can count it alone (valgrind --tool=callgrind --toggle-collect='*PlayFight*').
[[gnu::noinline]] int64_t PlayFight(platform::Engine& engine) {
    UIManager::I()->StartFight();
    int64_t n = 0;
    while (GameManager::I()->Stage() != GameStage::End && n < 180 * 60) {
        engine.Step(FRAME);
        ++n;
    }
    return n;
}

// One 15-against-15 fight of level-4 units, from the FIGHT button to the end of the level,
// on the headless game's virtual 60 fps clock; the set-up before it is not timed.
void BM_GameHeadlessFight(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    double simulated = 0.0;
    double wall = 0.0;
    double cpu = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StoreFolder folder("merge-arena-bench-headless");
        content::BattleData data = FullArmies();
        {
            platform::Engine engine;
            engine.random().Seed(1);
            app::InstallLocalServices(engine, app::Options{});
            engine.SetScreenSize({540, 960});
            // As RunHeadless has it.
            engine.System<platform::GraphicsSystem>().SetNeverDrawn(true);
            engine.System<AudioOutput>().SetNeverHeard(true);
            content::RegisterGameScenes(engine, data);
            engine.LoadScene(content::LOADING_SCENE);
            for (int i = 0; i < 900 && (!GameManager::I() || GameManager::I()->IsSettingUp() ||
                                        Monster::All.size() != 30u);
                 ++i) {
                engine.Step(FRAME);
            }
            if (!UIManager::I() || Monster::All.size() != 30u) {
                state.SkipWithError("the armies did not stand up");
                return;
            }
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            const double cpuStart = ThreadCpuSeconds();
            const int64_t n = PlayFight(engine);
            cpu += ThreadCpuSeconds() - cpuStart;
            wall += std::chrono::duration<double>(Clock::now() - start).count();
            state.PauseTiming();
            if (GameManager::I()->Stage() != GameStage::End) {
                state.SkipWithError("the fight did not end");
                return;
            }
            simulated += static_cast<double>(n) * FRAME;
            frames += n;
        }
        state.ResumeTiming();
    }
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["x_realtime_cpu"] = cpu > 0.0 ? simulated / cpu : 0.0;
}
BENCHMARK(BM_GameHeadlessFight)->Unit(benchmark::kMillisecond)->Iterations(5);

// `merge-arena simulate --levels 1..60`: every level bought, merged and fought by the
// simple player, in a temporary data folder.
void BM_Simulate60(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    for (auto _ : state) {
        std::ostringstream out;
        if (RunSimulate(1, 60, 1, out, {}, {}) != 0) {
            state.SkipWithError(out.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str());
    }
}
BENCHMARK(BM_Simulate60)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
