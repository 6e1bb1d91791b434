/*
 * Times three pieces of sound synthesis: the whole library, the background tune alone and the win
 * sound alone. Each iteration builds its result afresh and hands the data pointer to
 * DoNotOptimize, which keeps the compiler from discarding the work.
 */
#include <benchmark/benchmark.h>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/SoundLibrary.h"

namespace {

// Start-up cost: every clip, the tune included, as the game builds them.
void BM_SynthesiseLibrary(benchmark::State& state) {
    for (auto _ : state) {
        // The library lives inside the loop body, so its destruction is timed as well.
        platform::SoundLibrary library;
        benchmark::DoNotOptimize(library.Clips().data());
    }
}
BENCHMARK(BM_SynthesiseLibrary)->Unit(benchmark::kMillisecond);

void BM_RenderTune(benchmark::State& state) {
    for (auto _ : state) {
        platform::SoundClip tune = platform::BackgroundTune::Render(44100);
        benchmark::DoNotOptimize(tune.Samples().data());
    }
}
BENCHMARK(BM_RenderTune)->Unit(benchmark::kMillisecond);

void BM_RenderWin(benchmark::State& state) {
    for (auto _ : state) {
        platform::SoundClip win = platform::SoundEffects::Win(44100);
        benchmark::DoNotOptimize(win.Samples().data());
    }
}
BENCHMARK(BM_RenderWin)->Unit(benchmark::kMillisecond);

}  // namespace
