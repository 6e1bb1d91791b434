// A whole engine frame in the window: 30 animated unit looks on a battlefield with 200
// particles, stepped, drawn and waited for with glFinish. Args: looks, looks with their
// outline on (0 looks measures the battlefield alone).
// Uses the X display when DISPLAY is set (run it under Xvfb), else off-screen EGL; one window
// serves every run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "looks/LookCatalog.h"
#include "platform/animation/Animator.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Outline.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "support/BenchWindow.h"

namespace {

using namespace platform;

// Each run builds its own renderer and engine on the shared window, so no scene state carries over
// between cases; only the stepping loop near the end is timed.
void BM_BattleFrame(benchmark::State& state, BenchWindow& bench) {
    Log::SetStderrLevel(LogLevel::Warning);
    Window* window = &bench.window();
    RendererOptions ro;
    ro.windowSize = window->DrawableSize();
    ro.msaaSamples = window->IsSoftwareRenderer() ? 0 : 4;  // as the game picks it
    auto renderer = Renderer::Create(ro);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    {
        // The driver, and the engine in it, lives in this inner block, so it is destroyed while
        // the renderer declared outside still exists.
        HeadlessDriver driver(1.0 / 60.0);
        Engine& engine = driver.engine();
        engine.CreateScene("bench");
        auto& graphics = engine.System<GraphicsSystem>();
        graphics.SetRenderer(renderer.get());
        looks::RegisterLooks(engine);

        SceneObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 10.5f, -6.0f});
        cam.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
        cam.AddComponent<Camera>().fieldOfView = 50.0f;
        engine.Instantiate(looks::EnvironmentName(0, 0));
        engine.Instantiate(looks::GRID_MARKINGS);

        // Both armies, 15 a side, on their halves of the grid, every look a different level.
        int looks = static_cast<int>(state.range(0));
        // A count, not a switch: looks with an index below it keep their outline, so 1 outlines
        // just the first look.
        int outlined = static_cast<int>(state.range(1));
        for (int i = 0; i < looks; ++i) {
            // Neighbouring indices pair the two kinds at one level, five to a row. For example, i
            // = 17 gives kind 1, level 8 % LOOK_LEVELS, column 0 and row 0 + 4 = 4, turned by 180
            // degrees. The armies fill rows 0 to 2 and 4 to 6, leaving row 3 free between them.
            int kind = i % 2;
            int level = (i / 2) % looks::LOOK_LEVELS;
            int col = i % 5 - 2;
            int row = (i / 5) % 3 + (i < 15 ? 0 : 4);
            SceneObject& look = engine.Instantiate(looks::LookName(kind, level));
            look.transform().SetPosition({static_cast<float>(col), 0.0f, static_cast<float>(row)});
            look.transform().SetEulerAngles({0.0f, i < 15 ? 0.0f : 180.0f, 0.0f});
            if (auto* animator = look.GetComponent<Animator>()) {
                // Indices divisible by three attack, so 30 looks give 10 attacking and 20 running.
                animator->Play(i % 3 == 0 ? "Attack" : "Run");
            }
            if (auto* outline = look.GetComponentInChildren<Outline>(true)) {
                outline->SetEnabled(i < outlined);
            }
        }
        {
            Engine::ConstructionScope scope(engine);
            SceneObject& fx = engine.CreateObject("Sparks");
            fx.transform().SetPosition({0.0f, 0.5f, 3.0f});
            auto& p = fx.AddComponent<ParticleEffect>();
            // With a life fixed at 0.5 s, 400 particles a second sustain 400 * 0.5 = 200 alive,
            // the same number as the burst.
            p.settings.burst = 200;
            p.settings.rate = 400.0f;
            p.settings.loop = true;
            p.settings.lifetime = {0.5f, 0.5f};
            p.settings.spawnRadius = 2.0f;
        }
        // 30 steps of 1/60 s make 0.5 s, one full particle lifetime.
        driver.Step(30);  // warm up shaders and reach steady particle counts
        // Drains the warm-up's queued drawing, so the first timed frame does not pay for it.
        renderer->Finish();
        for (auto _ : state) {
            driver.Step();
            // Without this wait the time would cover submitting the frame, not drawing it.
            renderer->Finish();
        }
        // These figures describe the last frame stepped, not an average over the run.
        state.counters["meshes"] = static_cast<double>(graphics.LastFrame().meshes.size());
        state.counters["particles"] = static_cast<double>(graphics.LastFrame().particles.size());
        state.counters["outlined"] = outlined;
        state.counters["triangles"] = static_cast<double>(renderer->LastFrame().triangles);
        state.counters["draw_calls"] = static_cast<double>(renderer->LastFrame().drawCalls);
        // The graphics system was given a raw pointer, so it is detached before the engine goes;
        // the renderer itself is still needed for the label.
        graphics.SetRenderer(nullptr);
    }
    state.SetLabel(bench.Label(renderer->MsaaSamples()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<BenchWindow> window = BenchWindow::Open();
    if (!window) {
        return 1;
    }
    // Registered at run time because the benchmark needs the window, which is captured by
    // reference and must stay open until the runs finish. Real time is reported since CPU time
    // would leave out waiting for the GPU.
    benchmark::RegisterBenchmark(
        "BM_BattleFrame", [&window](benchmark::State& state) { BM_BattleFrame(state, *window); })
        ->ArgNames({"looks", "outlined"})
        ->Args({0, 0})
        ->Args({30, 0})
        ->Args({30, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
