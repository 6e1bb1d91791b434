// Frame time of a 15-against-15 fight in the game window, with the real looks and renderer:
// each iteration is one frame (step, draw, swap). Uses the X display when DISPLAY is set (run
// it under Xvfb), else off-screen EGL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "framework/LocalData.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"
#include "units/Monster.h"

namespace {

// Both halves full of level-4 units: ranged on the back rows, melee in front.
content::BattleData FullArmies() {
    content::BattleData data = content::BattleData::Load(MA_ASSETS_DIR);
    LevelResource level;
    level.levels.emplace_back();
    UserData saved;
    for (size_t i = 0; i < Cell::AllMyPos().size(); ++i) {
        glm::ivec2 mine = Cell::AllMyPos()[i];
        glm::ivec2 theirs = Cell::AllEnemyPos()[i];
        MonsterType type = mine.y == 0 ? MonsterType::Ranged : MonsterType::Melee;
        saved.units.push_back({type, 4, MyVector2Int(mine)});
        level.levels.back().enemies.push_back(
            {theirs.y == 5 ? MonsterType::Ranged : MonsterType::Melee, 4, MyVector2Int(theirs)});
    }
    saved.Save();
    UserData::ResetCache();
    data.levels = std::make_shared<const LevelResource>(level);
    return data;
}

void BM_FightFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    auto dataDir = std::filesystem::temp_directory_path() / "merge-arena-bench-game";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    platform::Device::SetDataFolder(dataDir);
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    content::BattleData data = FullArmies();

    platform::WindowOptions wo;
    wo.vsync = false;
    auto window = platform::Window::Create(wo);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    platform::RendererOptions ro;
    ro.gles = window->IsGles();
    ro.windowSize = window->DrawableSize();
    ro.msaaSamples = window->IsSoftwareRenderer() ? 0 : 4;  // as the game picks it
    auto renderer = platform::Renderer::Create(ro);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    {
        platform::Engine engine;
        auto& graphics = engine.System<platform::GraphicsSystem>();
        graphics.SetRenderer(renderer.get());
        engine.SetScreenSize(window->Size());
        content::RegisterGameScenes(engine, data);
        engine.LoadScene(content::LOADING_SCENE);
        for (int i = 0; i < 10; ++i) {
            engine.Step(1.0 / 60.0);
            window->SwapBuffers();
        }
        if (Monster::All.size() != 30u) {
            state.SkipWithError("the armies did not stand up");
            graphics.SetRenderer(nullptr);
            return;
        }
        GameManager::I()->StartFight();
        int frames = 0;
        int redraws = 0;
        for (auto _ : state) {
            // A fight that ended is started again, so every measured frame is a fight frame.
            if (GameManager::I()->Stage() != GameStage::Fight) {
                state.PauseTiming();
                GameManager::I()->RetryLevel();
                for (int i = 0; i < 10; ++i) {
                    engine.Step(1.0 / 60.0);
                }
                GameManager::I()->StartFight();
                state.ResumeTiming();
            }
            engine.Step(1.0 / 60.0);
            window->SwapBuffers();
            ++frames;
            redraws += renderer->BackgroundRedrawn() ? 1 : 0;
        }
        state.counters["frames"] = frames;
        // MA_FIGHT_SCREENSHOT=FILE keeps a picture of the last fight frame, to compare builds.
        if (const char* shot = std::getenv("MA_FIGHT_SCREENSHOT")) {
            engine.Step(1.0 / 60.0);
            renderer->ReadPixels().WritePng(shot);
        }
        const platform::FrameStats& stats = renderer->LastFrame();
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["drawn"] = static_cast<double>(renderer->TrianglesDrawn());
        state.counters["background_redraws"] = redraws;
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["mesh_draws"] = stats.meshDraws;
        graphics.SetRenderer(nullptr);
    }
    platform::KeyValueStore::CloseShared();
    std::filesystem::remove_all(dataDir);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(window->VideoDriver() + ", " +
                   std::to_string(std::thread::hardware_concurrency()) +
                   " cores, LP_NUM_THREADS=" + (threads != nullptr ? threads : "unset") +
                   ", msaa " + std::to_string(renderer->MsaaSamples()));
}

BENCHMARK(BM_FightFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
