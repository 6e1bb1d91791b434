#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/BackgroundTune.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/VoiceMixer.h"

namespace {

constexpr int kRate = platform::SoundLibrary::kSampleRate;

// Start-up cost: every clip, the tune's stream included, as the game builds them.
void BM_SynthesiseLibrary(benchmark::State& state) {
    for (auto _ : state) {
        platform::SoundLibrary library;
        library.MakeAll();
        benchmark::DoNotOptimize(library.Clips().data());
    }
}
BENCHMARK(BM_SynthesiseLibrary)->Unit(benchmark::kMillisecond);

// The whole loop rendered, as the wav export does (and as the game held it before it streamed).
void BM_RenderTune(benchmark::State& state) {
    for (auto _ : state) {
        platform::SoundClip tune = platform::BackgroundTune::Render(kRate);
        benchmark::DoNotOptimize(tune.Samples().data());
    }
    state.counters["pcm_mb"] =
        static_cast<double>(platform::BackgroundTune::LoopFrames(kRate) * 2 * sizeof(int16_t)) /
        (1024.0 * 1024.0);
}
BENCHMARK(BM_RenderTune)->Unit(benchmark::kMillisecond);

// What the game does instead: the distinct tones and one pass for the loop's loudest sample.
void BM_PrepareTuneStream(benchmark::State& state) {
    size_t resident = 0;
    for (auto _ : state) {
        const auto stream = platform::BackgroundTune::Stream(kRate);
        resident = stream->ResidentBytes();
        benchmark::DoNotOptimize(stream.get());
    }
    state.counters["resident_mb"] = static_cast<double>(resident) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrepareTuneStream)->Unit(benchmark::kMillisecond);

// The audio callback's cost for one device buffer (1024 frames, 23.2 ms of sound) with the
// music playing: arg 0 the rendered loop held in memory, arg 1 the stream. The mixer walks
// the whole loop over the iterations, so every part of the score is in the figure.
void BM_MusicCallback(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    platform::SoundClipPtr music;
    if (streamed) {
        music = std::make_shared<const platform::SoundClip>(
            platform::SoundClip::Streamed{}, "music_main", kRate, 2,
            [] { return platform::BackgroundTune::Stream(kRate); });
    } else {
        music =
            std::make_shared<const platform::SoundClip>(platform::BackgroundTune::Render(kRate));
    }
    music->Make();
    constexpr size_t kFrames = 1024;
    platform::VoiceMixer mixer(kRate, 17);
    mixer.Play(16, music, 1.0f, true);
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(streamed ? "streamed" : "held");
}
BENCHMARK(BM_MusicCallback)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RenderWin(benchmark::State& state) {
    for (auto _ : state) {
        platform::SoundClip win = platform::SoundEffects::Win(kRate);
        benchmark::DoNotOptimize(win.Samples().data());
    }
}
BENCHMARK(BM_RenderWin)->Unit(benchmark::kMillisecond);

}  // namespace
