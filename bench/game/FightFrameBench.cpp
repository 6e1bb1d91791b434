// Frame time of a 15-against-15 fight in the game window, with the real looks and renderer:
// each iteration is one frame (step, draw, swap), shown as the game loop shows it. Uses the X
// display when DISPLAY is set (run it under Xvfb), else off-screen EGL; one window serves every
// run.
//
// In the same run, a raw-throughput probe draws as many triangles as the fight frame sent to
// GL, in one draw call with the toon shader (so the same varyings), as small closed balls over
// the battlefield seen by the battle camera, and the fight frame is reported beside it as a
// ratio: how close the frame comes to what this renderer can do with that many triangles;
// and a fixed probe of 90k triangles (probe90k_ms). Each probe runs in a process of its own
// (this program with --probe).
//
// Memory, per case (the kernel's peak is reset as a case begins): a software driver queues
// frames it has not drawn yet, each holding its binned triangles, so a process that draws as
// fast as it can peaks by how far the driver's threads lag (161-407 MB from run to run). The
// set-up and a pass of 240 fight frames are therefore paced, each waiting for the driver as
// the game's 60 frames a second let it catch up: peak_rss_mb is that peak, own_peak_rss_mb
// the same less a bare SDL2 + GL window's peak measured in the same run, heap_peak_mb the
// highest heap in use (game and driver) seen after any paced frame. unpaced_peak_rss_mb is the
// peak of the timed frames, which are not paced. The first repeat's figures (the min) are the
// clean ones: later repeats start with what earlier ones left resident.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/SpriteBaker.h"
#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/FramePresenter.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/ui/UISystem.h"
#include "player/UserData.h"
#include "services/AudioOutput.h"
#include "support/BenchWindow.h"
#include "support/FullArmies.h"
#include "support/StoreFolder.h"
#include "ui/EndGamePopup.h"
#include "ui/UIManager.h"
#include "units/Monster.h"

namespace {

using Clock = std::chrono::steady_clock;

// The share-th fraction of the sorted times: 0.5 the median, 0.9 the time one frame in ten
// exceeds.
double QuantileMs(std::vector<double> ms, double share) {
    if (ms.empty()) {
        return 0.0;
    }
    const auto at = static_cast<std::ptrdiff_t>(static_cast<double>(ms.size() - 1) * share);
    std::nth_element(ms.begin(), ms.begin() + at, ms.end());
    return ms[static_cast<size_t>(at)];
}

double MedianMs(std::vector<double> ms) {
    return QuantileMs(std::move(ms), 0.5);
}

// Starts the kernel's count of the peak resident memory again from what is resident now.
void ResetPeakResident() {
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// VmHWM, not getrusage: the rusage peak cannot be reset, and a spawned process's starts at
// its parent's.
double PeakResidentMb() {
    double peakKb = 0.0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmHWM: %lf kB", &peakKb) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return peakKb / 1024.0;
}

// What a program writes to its standard output, run with `args` (the first its path) as a
// process of its own; nothing when it cannot start or does not exit with 0.
std::optional<std::string> OutputOf(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

// The peak resident MB of a bare SDL2 + GL window (bench/start) that shows a few frames, as
// a process of its own that reports its own peak; 0 when it fails.
double BareWindowPeakMb() {
    const std::string bare = std::string(MA_BINARY_DIR) + "/bench/start/bench_bare_window";
    const std::optional<std::string> text = OutputOf({bare, "--frames", "60", "--peak"});
    double mb = 0.0;
    if (!text || std::sscanf(text->c_str(), "%lf", &mb) != 1) {
        return 0.0;
    }
    return mb;
}

// Heap bytes in use (every malloc arena and mmapped block): the game's and the driver's, so
// the steps of the set-up can be told apart by what they add.
double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `triangles` triangles of small closed balls in rows over the battlefield, as one mesh.
platform::Mesh ProbeMesh(int64_t triangles) {
    const platform::Mesh ball = platform::MeshFactory::Sphere(0.15f, 14, 9);
    const auto count =
        static_cast<int>((triangles + static_cast<int64_t>(ball.TriangleCount()) - 1) /
                         static_cast<int64_t>(ball.TriangleCount()));
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 5.0 / 7.0))));
    const int rows = (count + columns - 1) / columns;
    platform::Mesh mesh;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at(
            -2.5f + 5.0f * (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns),
            0.4f,
            -0.5f + 7.0f * (static_cast<float>(i / columns) + 0.5f) / static_cast<float>(rows));
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        for (platform::MeshVertex v : ball.vertices) {
            v.position += at;
            mesh.vertices.push_back(v);
        }
        for (uint32_t index : ball.indices) {
            mesh.indices.push_back(first + index);
        }
    }
    mesh.indices.resize(static_cast<size_t>(triangles) * 3);
    return mesh;
}

// Median milliseconds of a frame that draws `triangles` triangles in one call and swaps.
double ProbeMs(platform::Renderer& renderer, platform::Window& window,
               const platform::RenderList& fight, int64_t triangles, int frames) {
    const platform::MeshHandle mesh = renderer.CreateMesh(ProbeMesh(triangles));
    platform::RenderList probe;
    probe.camera = fight.camera;
    probe.light = fight.light;
    probe.clearColour = fight.clearColour;
    probe.AddMesh(mesh, glm::mat4(1.0f), glm::vec4(0.9f, 0.5f, 0.6f, 1.0f));
    std::vector<double> times;
    for (int i = 0; i < frames + 10; ++i) {
        const Clock::time_point start = Clock::now();
        renderer.Render(probe);
        window.SwapBuffers();
        // The first frames warm up the shader variant.
        if (i >= 10) {
            times.push_back(MsSince(start));
        }
    }
    renderer.DestroyMesh(mesh);
    return MedianMs(times);
}

// What the probe needs of the fight's frame, as the probe process reads it back.
struct ProbeView {
    platform::CameraState camera;
    platform::LightState light;
    glm::vec4 clearColour{0.0f};
};

// The probe in a process of its own (this program again, with --probe), so that its one huge
// draw leaves nothing in this process's memory. Returns the median ms and the probe
// process's peak resident MB, or zeros when it fails.
std::pair<double, double> ProbeInOwnProcess(const platform::RenderList& fight, int64_t triangles,
                                            int frames) {
    char file[] = "/tmp/merge-arena-probe-XXXXXX";
    const int fd = mkstemp(file);
    if (fd < 0) {
        return {0.0, 0.0};
    }
    const ProbeView view{fight.camera, fight.light, fight.clearColour};
    const bool written = write(fd, &view, sizeof view) == static_cast<ssize_t>(sizeof view);
    close(fd);
    if (!written) {
        unlink(file);
        return {0.0, 0.0};
    }
    const std::optional<std::string> text =
        OutputOf({std::filesystem::read_symlink("/proc/self/exe").string(), "--probe",
                  std::to_string(triangles), std::to_string(frames), file});
    unlink(file);
    double ms = 0.0;
    double peak = 0.0;
    if (!text || std::sscanf(text->c_str(), "%lf %lf", &ms, &peak) != 2) {
        return {0.0, 0.0};
    }
    return {ms, peak};
}

// The probe process: draws `triangles` in one call over the fight's view read from `file`
// and prints the median ms and its own peak resident MB.
int RunProbe(int64_t triangles, int frames, const char* file) {
    ProbeView view;
    FILE* in = std::fopen(file, "rb");
    if (in == nullptr) {
        return 1;
    }
    const bool read = std::fread(&view, sizeof view, 1, in) == 1;
    std::fclose(in);
    std::unique_ptr<BenchWindow> bench = BenchWindow::Open();
    if (!read || !bench) {
        return 1;
    }
    auto renderer =
        platform::Renderer::Create(platform::RendererOptions::ForWindow(bench->window()));
    if (!renderer) {
        return 1;
    }
    platform::RenderList fight;
    fight.camera = view.camera;
    fight.light = view.light;
    fight.clearColour = view.clearColour;
    const double ms = ProbeMs(*renderer, bench->window(), fight, triangles, frames);
    std::printf("%f %f\n", ms, PeakResidentMb());
    return 0;
}

// Args: whether the camera moves every frame; whether the HUD is drawn over the fight; whether
// frames are shown one step late as the game shows them, or swapped at once.
void BM_FightFrame(benchmark::State& state, BenchWindow& bench) {
    const bool moving = state.range(0) != 0;
    const bool hud = state.range(1) != 0;
    const bool overlap = state.range(2) != 0;
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    StoreFolder folder("merge-arena-bench-game");
    content::BattleData data = FullArmies();

    platform::Window* window = &bench.window();
    platform::RendererOptions ro = platform::RendererOptions::ForWindow(*window);
    // MA_FLUSH_TRIANGLES=N tries another batch size (0: no flush).
    if (const char* flush = std::getenv("MA_FLUSH_TRIANGLES")) {
        ro.flushTriangles = std::atoll(flush);
    }
    ResetPeakResident();
    const double heapStart = HeapMb();
    double heapPeak = heapStart;
    auto renderer = platform::Renderer::Create(ro);
    const double heapRenderer = HeapMb();
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    {
        platform::Engine engine;
        auto& graphics = engine.System<platform::GraphicsSystem>();
        graphics.SetRenderer(renderer.get());
        engine.SetScreenSize(window->Size());
        // The HUD's pictures, as the window build loads them: drawn by the helper into the
        // data folder's cache, so the drawing's memory is not counted here either.
        auto atlas = std::make_shared<platform::SpriteAtlas>(app::SpriteBaker::Load(
            std::filesystem::path(MA_ASSETS_DIR) / "ui", 0.5f, folder.Path() / "cache",
            std::filesystem::path(MA_BINARY_DIR) / app::SpriteBaker::HELPER));
        atlas->Upload(*renderer);
        atlas->ReleasePicture();
        const double heapAtlas = HeapMb();
        engine.System<platform::ui::UISystem>().UseAtlas(atlas);
        // As the window run does behind its first frame: every clip made ahead, on a worker.
        engine.System<AudioOutput>().PrepareLibrary();
        content::RegisterGameScenes(engine, data, content::SceneOptions{.developerTools = true});
        engine.LoadScene(content::LOADING_SCENE);
        // Through the loading screen until the level stands.
        for (int i = 0; i < 900 && (!GameManager::I() || GameManager::I()->IsSettingUp() ||
                                    Monster::All.size() != 30u);
             ++i) {
            engine.Step(1.0 / 60.0);
            window->SwapBuffers();
            // Paced as the game's 60 frames a second let the driver keep up: it queues no
            // frames, so the memory counted is the game's, not how far the driver lags.
            renderer->Finish();
            heapPeak = std::max(heapPeak, HeapMb());
        }
        if (!UIManager::I() || Monster::All.size() != 30u) {
            state.SkipWithError("the armies did not stand up");
            graphics.SetRenderer(nullptr);
            return;
        }
        const double heapScene = HeapMb();
        UIManager::I()->sceneObject().SetActive(hud);
        // As the FIGHT button does it: the bottom panel hides and the camera moves to the
        // fight view, where it then stands; the top panel stays.
        const auto enterFight = [&] {
            UIManager::I()->StartFight();
            for (int i = 0; i < 75; ++i) {
                engine.Step(1.0 / 60.0);
                renderer->Finish();
                heapPeak = std::max(heapPeak, HeapMb());
            }
        };
        enterFight();
        int frames = 0;
        int restarts = 0;
        int64_t drawn = 0;
        std::vector<double> fightMs;
        // As the game loop shows frames: one step late, so the update overlaps the GPU's
        // work on the frame before; or, for comparison, swapped at once.
        platform::FramePresenter presenter(*window, *renderer);
        graphics.SetBeforeWindowFrame([&presenter] { presenter.Present(); });
        // The fight's memory: frames shown as the game shows them, paced as above, so the
        // peak holds the game's fight and not a queue of the driver's.
        for (int i = 0; i < 240 && GameManager::I()->Stage() == GameStage::Fight; ++i) {
            engine.Step(1.0 / 60.0);
            presenter.Submit();
            renderer->Finish();
            heapPeak = std::max(heapPeak, HeapMb());
        }
        presenter.Present();
        const double peak = PeakResidentMb();
        const double heapPaced = heapPeak;
        const double bare = BareWindowPeakMb();
        // The timed frames below run unpaced: what the driver then queues is counted apart.
        ResetPeakResident();
        for (auto _ : state) {
            // A fight that ended is started again, so every measured frame is a fight frame.
            if (GameManager::I()->Stage() != GameStage::Fight) {
                state.PauseTiming();
                if (platform::Ref<EndGamePopup> popup = EndGamePopup::I()) {
                    popup->sceneObject().SetActive(false);
                }
                GameManager::I()->RetryLevel();
                for (int i = 0; i < 10; ++i) {
                    engine.Step(1.0 / 60.0);
                }
                enterFight();
                ++restarts;
                state.ResumeTiming();
            }
            if (moving) {
                // Swaying between two views, as the start and fight views' tween will.
                platform::Transform& eye = platform::Camera::Main(engine)->transform();
                eye.SetPosition(eye.Position() +
                                glm::vec3(0.0f, 0.0f, (frames / 60) % 2 ? 0.01f : -0.01f));
            }
            const Clock::time_point start = Clock::now();
            engine.Step(1.0 / 60.0);
            presenter.Submit();
            if (!overlap) {
                presenter.Present();
            }
            fightMs.push_back(MsSince(start));
            ++frames;
            drawn += renderer->TrianglesDrawn();
        }
        presenter.Present();
        graphics.SetBeforeWindowFrame(nullptr);
        state.counters["frames"] = frames;
        state.counters["restarts"] = restarts;
        // What each step of the set-up added to the heap, and what the fight holds.
        state.counters["heap_renderer_mb"] = heapRenderer - heapStart;
        state.counters["heap_atlas_mb"] = heapAtlas - heapRenderer;
        state.counters["heap_scene_mb"] = heapScene - heapAtlas;
        state.counters["heap_fight_mb"] = HeapMb() - heapScene;
        state.counters["mesh_cpu_mb"] =
            static_cast<double>(graphics.Meshes().Bytes()) / (1024.0 * 1024.0);
        size_t soundBytes = 0;
        for (const platform::SoundClipPtr& clip : engine.System<AudioOutput>().Library().Clips()) {
            soundBytes += clip->ResidentBytes();
        }
        state.counters["sound_mb"] = static_cast<double>(soundBytes) / (1024.0 * 1024.0);
        // This case's peaks: the probes run elsewhere, and the bare window too.
        state.counters["peak_rss_mb"] = peak;
        state.counters["bare_window_peak_rss_mb"] = bare;
        state.counters["own_peak_rss_mb"] = bare > 0.0 ? peak - bare : 0.0;
        state.counters["heap_peak_mb"] = heapPaced;
        state.counters["unpaced_peak_rss_mb"] = PeakResidentMb();
        // MA_FIGHT_SCREENSHOT=FILE keeps a picture of the last fight frame, to compare builds.
        if (const char* shot = std::getenv("MA_FIGHT_SCREENSHOT")) {
            engine.Step(1.0 / 60.0);
            renderer->ReadPixels().WritePng(shot);
        }
        const platform::FrameStats stats = renderer->LastFrame();
        const int64_t probeTriangles = drawn / std::max(frames, 1);
        const double fight = MedianMs(fightMs);
        const auto [probe, probePeak] =
            ProbeInOwnProcess(graphics.LastFrame(), probeTriangles, 300);
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["drawn"] = static_cast<double>(probeTriangles);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["flushes"] = stats.flushes;
        state.counters["mesh_draws"] = stats.meshDraws;
        state.counters["fight_ms"] = fight;
        state.counters["fight_p90_ms"] = QuantileMs(fightMs, 0.9);
        state.counters["probe_ms"] = probe;
        state.counters["fight_per_probe"] = probe > 0.0 ? fight / probe : 0.0;
        // The fixed yardstick: 90k triangles in one call, whatever the fight draws.
        const auto [probe90k, probe90kPeak] = ProbeInOwnProcess(graphics.LastFrame(), 90000, 300);
        state.counters["probe90k_ms"] = probe90k;
        state.counters["probe90k_peak_rss_mb"] = probe90kPeak;
        state.counters["fight_per_probe90k"] = probe90k > 0.0 ? fight / probe90k : 0.0;
        state.counters["view_triangles"] = static_cast<double>(graphics.ViewTriangles());
        state.counters["detail_bias"] = graphics.DetailBias();
        graphics.SetRenderer(nullptr);
    }
    state.SetLabel(bench.Label(renderer->MsaaSamples()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--probe") {
        return RunProbe(std::atoll(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<BenchWindow> window = BenchWindow::Open();
    if (!window) {
        return 1;
    }
    benchmark::RegisterBenchmark(
        "BM_FightFrame", [&window](benchmark::State& state) { BM_FightFrame(state, *window); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ArgNames({"camera_moving", "hud", "overlap"})
        ->Args({0, 1, 1})
        ->Args({0, 0, 1})
        ->Args({1, 1, 1})
        ->Args({0, 1, 0})
        ->Iterations(600)
        ->Repetitions(3)
        // The spread of the repeats, beside their mean, median and deviation.
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max",
            [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
