// Frame time of a 15-against-15 fight in the game window, rendered by the real renderer. A
// measurement, not a test of speed: it runs only with MA_BENCH=1 and prints the median.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "framework/StoreFixture.h"
#include "platform/core/Engine.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "player/UserData.h"
#include "units/Monster.h"

namespace {

using Clock = std::chrono::steady_clock;

class FightFrameTimeTest : public StoreFixture {};

TEST_F(FightFrameTimeTest, MedianFrameOfAFifteenAgainstFifteenFight) {
    if (std::getenv("MA_BENCH") == nullptr) {
        GTEST_SKIP() << "a measurement: run with MA_BENCH=1";
    }
    UserData::ResetCache();
    content::BattleData data = content::BattleData::Load(MA_ASSETS_DIR);
    LevelResource level;
    level.levels.emplace_back();
    UserData saved;
    saved.coin = 0;
    // The two position lists are walked in step, one unit a side for each index. Ranged units fill
    // row 0 on the player's side and row 5 on the enemy's; the rest are melee, all at level 4.
    for (size_t i = 0; i < Cell::AllMyPos().size(); ++i) {
        glm::ivec2 mine = Cell::AllMyPos()[i];
        glm::ivec2 theirs = Cell::AllEnemyPos()[i];
        MonsterType type = mine.y == 0 ? MonsterType::Ranged : MonsterType::Melee;
        saved.units.push_back({type, 4, MyVector2Int(mine)});
        level.levels.back().enemies.push_back(
            {theirs.y == 5 ? MonsterType::Ranged : MonsterType::Melee, 4, MyVector2Int(theirs)});
    }
    saved.Save();
    // Drops the cached data so that the game loads the army just saved.
    UserData::ResetCache();
    data.levels = std::make_shared<const LevelResource>(level);

    platform::Engine engine;
    platform::WindowOptions wo;
    wo.size = {540, 960};
    // With vsync on, SwapBuffers could wait for the display, and the times would show its refresh
    // rate instead of the work done.
    wo.vsync = false;
    auto window = platform::Window::Create(wo);
    ASSERT_TRUE(window);
    platform::RendererOptions ro;
    ro.gles = window->IsGles();
    ro.windowSize = window->DrawableSize();
    ro.msaaSamples = 0;
    auto renderer = platform::Renderer::Create(ro);
    ASSERT_TRUE(renderer);
    auto& graphics = engine.System<platform::GraphicsSystem>();
    graphics.SetRenderer(renderer.get());
    engine.SetScreenSize(window->Size());
    content::RegisterGameScenes(engine, data);
    engine.LoadScene(content::LOADING_SCENE);
    // Ten fixed steps carry the engine past the loading scene; the check for 30 monsters confirms
    // that both armies stand.
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0 / 60.0);
        window->SwapBuffers();
    }
    ASSERT_EQ(Monster::All.size(), 30u);
    GameManager::I()->StartFight();
    std::vector<double> ms;
    Clock::time_point last = Clock::now();
    for (int i = 0; i < 600 && GameManager::I()->Stage() == GameStage::Fight; ++i) {
        Clock::time_point start = Clock::now();
        // The game advances by the real time since the previous frame began, so a slow renderer
        // gives fewer, longer steps. The recorded time covers the step and the swap.
        engine.Step(std::chrono::duration<double>(start - last).count());
        last = start;
        window->SwapBuffers();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // The engine is declared before the renderer and so outlives it; the pointer is taken back
    // before the renderer is destroyed.
    graphics.SetRenderer(nullptr);
    ASSERT_GE(ms.size(), 100u) << "the fight ended too soon to measure";
    // Sorting lets the percentiles be read by index: of 600 frames, the median is entry 300 and
    // p90 entry 540.
    std::sort(ms.begin(), ms.end());
    std::printf(
        "15v15 fight: %zu frames, median %.2f ms, p90 %.2f ms, cores %u, LP_NUM_THREADS=%s\n",
        ms.size(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], std::thread::hardware_concurrency(),
        std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "unset");
}

}  // namespace
