#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace {

// 1,000 objects, each with a running world move that never ends (yoyo, looping for ever),
// stepped at 60 frames a second. With `tweens` false the same objects stand still, which
// gives the cost of the frame around the tweens.
void RunFrames(benchmark::State& state, bool tweens) {
    const int count = static_cast<int>(state.range(0));
    platform::HeadlessDriver driver(1.0 / 60.0);
    driver.engine().CreateScene("bench");
    for (int i = 0; i < count; ++i) {
        platform::SceneObject& object = driver.engine().CreateObject("unit " + std::to_string(i));
        object.transform().SetPosition({static_cast<float>(i % 5), 0.0f, 0.0f});
        if (tweens) {
            platform::Tweens::Move(object.transform(), {0.0f, 1.0f, 10.0f}, 1.0f + (i % 7) * 0.1f)
                .SetLoops(-1, platform::LoopType::Yoyo);
        }
    }
    driver.Step(2);  // every tween has started
    for (auto _ : state) {
        driver.Step();
    }
    auto& system = driver.engine().System<platform::TweenSystem>();
    state.counters["tweens"] = static_cast<double>(system.ActiveCount());
}

void BM_FrameWithMoveTweens(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWithMoveTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutTweens(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWithoutTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
