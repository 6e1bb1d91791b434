#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/render/DemoScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/BenchWindow.h"

namespace platform {
namespace {

// One full frame at 540x960 into the window's back buffer, timed until the GPU is done:
// 30 figures of 8 parts (240 mesh draws plus the ground), 200 particles, labels, bars and
// UI. Args: MSAA samples, figures with outlines.
void BM_Frame(benchmark::State& state, BenchWindow& bench) {
    Log::SetStderrLevel(LogLevel::Warning);
    Window* window = &bench.window();
    RendererOptions options;
    options.msaaSamples = static_cast<int>(state.range(0));
    options.windowSize = window->DrawableSize();
    std::unique_ptr<Renderer> renderer = Renderer::Create(options);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    DemoScene scene(*renderer);
    DemoSceneOptions sceneOptions;
    sceneOptions.models = 30;
    sceneOptions.outlinedModels = static_cast<int>(state.range(1));
    sceneOptions.particles = 200;
    sceneOptions.groundTiles = false;
    RenderList list;
    // Warm up: shader variants compile on first use.
    scene.Build(list, sceneOptions);
    renderer->Render(list);
    renderer->Finish();
    int frame = 0;
    for (auto _ : state) {
        sceneOptions.time = static_cast<float>(frame++) / 60.0f;
        scene.Build(list, sceneOptions);
        renderer->Render(list);
        renderer->Finish();
    }
    const FrameStats& stats = renderer->LastFrame();
    state.counters["mesh_draws"] = stats.meshDraws;
    state.counters["outline_draws"] = stats.outlineDraws;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["msaa"] = renderer->MsaaSamples();
    state.SetLabel(bench.Label(renderer->MsaaSamples()));
}

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Off-screen EGL unless the caller picked a driver.
    std::unique_ptr<BenchWindow> window = BenchWindow::Open(false);
    if (!window) {
        return 1;
    }
    benchmark::RegisterBenchmark(
        "BM_Frame", [&window](benchmark::State& state) { platform::BM_Frame(state, *window); })
        ->ArgNames({"msaa", "outlined"})
        ->Args({0, 0})
        ->Args({0, 1})
        ->Args({4, 0})
        ->Args({4, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
