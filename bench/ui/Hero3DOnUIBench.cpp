// The popups' figures, headless: building the stage, the first figure shown, every figure.
#include <benchmark/benchmark.h>

#include "content/battle/BattleData.h"
#include "content/battle/LookLibrary.h"
#include "content/ui/Hero3DOnUIFactory.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "ui/Hero3DOnUI.h"

namespace {

// What one timed round does after building the stage; Stage adds nothing to it.
enum class What { Stage, OneFigure, AllFigures };

// Loading, registering and creating the scene happen once, before the loop, so they stay out of
// the timings. Each round builds a new stage in the same scene, and so the figure benchmarks
// include the stage's cost: subtract BM_Hero3DStage to get the figures alone.
void Run(benchmark::State& state, What what) {
    platform::Log::SetStderrLevel(platform::LogLevel::Warning);
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    content::BattleData data = content::BattleData::Load(MA_ASSETS_DIR);
    platform::Engine engine;
    content::LookLibrary::Register(engine);
    platform::Scene& scene = engine.CreateScene("bench");
    for (auto _ : state) {
        Hero3DOnUI& hero = content::ui::BuildHero3DOnUI(scene, *data.units);
        if (what == What::OneFigure) {
            hero.SetHero(MonsterType::Ranged, 5, false, HeroActionType::Victory);
        } else if (what == What::AllFigures) {
            for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
                size_t n =
                    type == MonsterType::Melee ? hero.meleeLooks.size() : hero.rangedLooks.size();
                // Levels run from 0 to n - 1 for each type on its own, so 3 melee and 2 ranged
                // looks would make 5 SetHero calls on one stage.
                for (size_t level = 0; level < n; ++level) {
                    hero.SetHero(type, static_cast<int>(level), false, HeroActionType::Idle);
                }
            }
        }
        // Teardown is kept off the clock; without it the stages of earlier rounds would pile up in
        // the scene.
        state.PauseTiming();
        hero.sceneObject().Destroy();
        // The camera is destroyed on its own, and hero is still read here after its Destroy, so
        // this has to come before the Step.
        if (platform::SceneObject* camera =
                hero.heroCamera ? &hero.heroCamera->sceneObject() : nullptr) {
            camera->Destroy();
        }
        engine.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
}

void BM_Hero3DStage(benchmark::State& state) {
    Run(state, What::Stage);
}
void BM_Hero3DFirstFigure(benchmark::State& state) {
    Run(state, What::OneFigure);
}
void BM_Hero3DAllFigures(benchmark::State& state) {
    Run(state, What::AllFigures);
}

// Warm: the shapes are already generated and cached by an earlier round.
BENCHMARK(BM_Hero3DStage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hero3DFirstFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hero3DAllFigures)->Unit(benchmark::kMillisecond);
// Cold, as at start-up: one round on a fresh engine, repeated.
BENCHMARK(BM_Hero3DFirstFigure)
    ->Name("BM_Hero3DFirstFigureCold")
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hero3DAllFigures)
    ->Name("BM_Hero3DAllFiguresCold")
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
