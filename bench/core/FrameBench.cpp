// One headless frame with 1,000 busy objects, and the cost of one routine.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

struct Spinner : Component {
    void OnUpdate() override {
        // Scaling by the frame time makes this 90 degrees a second whatever the step: a 1/60 s
        // frame adds 1.5 degrees.
        angle += engine().time().deltaTime() * 90.0f;
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
    float angle = 0.0f;
};

// This routine has no end of its own and keeps a raw pointer, so the transform must live for as
// long as the routine is resumed.
Routine Bob(Transform* t) {
    for (;;) {
        // The position is read again after each resume, because the benchmark also runs a move
        // tween on this transform.
        glm::vec3 p = t->LocalPosition();
        t->SetLocalPosition({p.x, p.y + 0.001f, p.z});
        co_await NextFrame{};
    }
}

void BM_FrameWith1000BusyObjects(benchmark::State& state) {
    HeadlessDriver driver;
    Engine& e = driver.engine();
    e.CreateScene("bench");
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = e.CreateObject("unit");
        auto& s = o.AddComponent<Spinner>();
        s.StartRoutine(Bob(&o.transform()));
        // The 1000 s duration is there to keep the tweens running while frames are measured.
        Tweens::Move(o.transform(), {static_cast<float>(i), 0.0f, 5.0f}, 1000.0f);
    }
    // These steps run before timing starts, so first-frame work stays out of the result.
    driver.Step(2);
    for (auto _ : state) {
        driver.Step();
    }
    state.counters["objects"] = 1000;
}
BENCHMARK(BM_FrameWith1000BusyObjects)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

Routine OneWait() {
    co_await NextFrame{};
}

void BM_StartAndResumeOneRoutine(benchmark::State& state) {
    HeadlessDriver driver;
    Engine& e = driver.engine();
    e.CreateScene("bench");
    struct Idle : Component {};
    auto& host = e.CreateObject("host").AddComponent<Idle>();
    // Start (runs to the first wait), then one otherwise empty frame that resumes and ends it.
    for (auto _ : state) {
        host.StartRoutine(OneWait());
        driver.Step();
    }
}
BENCHMARK(BM_StartAndResumeOneRoutine)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
