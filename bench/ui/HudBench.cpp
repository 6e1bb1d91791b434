// CPU cost of the HUD per frame with every element shown: the UI system's frame (canvas
// sizes, the pointer's hit test, press feedback), a hit test of the pointer and building
// the screen items of the whole tree. Headless: no GL, so this is the game's own work.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/GameScenes.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/RenderList.h"
#include "platform/ui/UISystem.h"
#include "player/UserData.h"
#include "support/StoreFolder.h"
#include "ui/UIManager.h"

namespace {

void BM_HudFrame(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    StoreFolder folder("merge-arena-bench-ui");
    // Past the reward icons' levels, rich enough for both buy-max buttons.
    UserData saved;
    saved.level = 5;
    saved.coin = 10'000'000;
    saved.units.push_back({MonsterType::Melee, 0, MyVector2Int(0, 2)});
    saved.Save();
    UserData::ResetCache();

    platform::HeadlessDriver driver;
    driver.engine().SetScreenSize({540, 960});
    // With the developer tools, as the game in a developer's hands runs.
    content::RegisterGameScenes(driver.engine(), content::SceneOptions{.developerTools = true});
    driver.engine().LoadScene(content::LOADING_SCENE);
    for (int i = 0; i < 600 && !UIManager::I(); ++i) {
        driver.Step();
    }
    driver.Step(30);
    UIManager& hud = *UIManager::I();
    hud.ShowToastText("BENCHMARK");
    hud.RefreshUI();
    auto& ui = driver.engine().System<platform::ui::UISystem>();
    platform::RenderList list;
    glm::vec2 pointer{270.0f, 900.0f};
    size_t items = 0;
    for (auto _ : state) {
        ui.OnBeginFrame(driver.engine());
        benchmark::DoNotOptimize(ui.Raycast(pointer));
        list.Clear();
        ui.DrawInto(list);
        items = list.screenItems.size();
    }
    state.counters["screen_items"] = static_cast<double>(items);
    state.counters["elements"] = static_cast<double>(ui.DumpTree().size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
