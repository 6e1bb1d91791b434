#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/render/DemoScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

// One full frame at 540x960 into the window's back buffer, timed until the GPU is done:
// 30 figures of 8 parts (240 mesh draws plus the ground), 200 particles, labels, bars and
// UI. Args: MSAA samples, figures with outlines.
void BM_Frame(benchmark::State& state) {
    // Off-screen EGL unless the caller picked a driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetStderrLevel(LogLevel::Warning);
    WindowOptions windowOptions;
    windowOptions.vsync = false;
    std::unique_ptr<Window> window = Window::Create(windowOptions);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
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
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(window->VideoDriver() + ", " +
                   std::to_string(std::thread::hardware_concurrency()) +
                   " cores, LP_NUM_THREADS=" + (threads != nullptr ? threads : "unset"));
}

BENCHMARK(BM_Frame)
    ->ArgNames({"msaa", "outlined"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace platform
