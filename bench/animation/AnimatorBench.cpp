/*
 * Measures full engine steps with 30 animated figures. One controller holding an idle and a walk
 * clip is built once and handed to every figure's Animator, while each figure has its own object
 * tree. The timed loop sets an integer on the animators at intervals, the controller's transitions
 * react to it, and the driver's step does the rest.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralClips.h"
#include "platform/core/HeadlessDriver.h"

namespace {

using namespace platform;

constexpr int ANIMATORS = 30;
constexpr int PARTS = 10;

std::string PartPath(int i) {
    // The path has to match the child names the benchmark creates under each figure's root, so
    // rename both together.
    return "Body/Part" + std::to_string(i);
}

// Idle and Walk move every part (turn and position), with a hit event in Walk; "stage" picks.
AnimatorControllerRef Controller() {
    auto idle = std::make_shared<AnimationClip>("Idle", 1.2f, true);
    auto walk = std::make_shared<AnimationClip>("Walk", 0.8f, true);
    for (int i = 0; i < PARTS; ++i) {
        glm::vec3 rest{0.1f * static_cast<float>(i), 1.0f, 0.0f};
        ProceduralClips::Swing(*idle, PartPath(i), glm::quat(1, 0, 0, 0), {1, 0, 0}, 10.0f);
        ProceduralClips::Bob(*idle, PartPath(i), rest, {0, 0.05f, 0});
        ProceduralClips::Swing(*walk, PartPath(i), glm::quat(1, 0, 0, 0), {1, 0, 0}, 35.0f,
                               0.5f * static_cast<float>(i % 2));
        ProceduralClips::Bob(*walk, PartPath(i), rest, {0, 0.1f, 0}, 0.0f, 2);
    }
    // The event sits halfway through the 0.8 s clip, and its name must equal the one Stepper
    // registers.
    walk->AddEvent(0.4f, "OnStep");
    auto c = std::make_shared<AnimatorController>("Bench");
    c->AddInt("stage");
    c->AddState("Idle", idle);
    c->AddState("Walk", walk);
    c->AddAnyStateTransition("Idle").IfEquals("stage", 0).WithDuration(0.2f);
    c->AddAnyStateTransition("Walk").IfEquals("stage", 1).WithDuration(0.2f);
    return c;
}

struct Stepper : Component, AnimationEventReceiver {
    Stepper() {
        // The handler captures this, so it is usable only while the component stays alive at the
        // same address.
        RegisterAnimationEvent("OnStep", [this](const AnimationEvent&) { ++steps; });
    }
    int steps = 0;
};

// One engine frame with 30 figures of 10 animated parts, half of them walking. Every 30th
// frame the walkers and idlers swap, so cross-fades are part of the mix.
void BM_AnimateFrame(benchmark::State& state) {
    HeadlessDriver driver(1.0 / 60.0);
    driver.engine().CreateScene("bench");
    AnimatorControllerRef controller = Controller();
    std::vector<Animator*> animators;
    for (int a = 0; a < ANIMATORS; ++a) {
        SceneObject& root = driver.engine().CreateObject("Figure" + std::to_string(a));
        SceneObject& body = root.CreateChild("Body");
        for (int i = 0; i < PARTS; ++i) {
            body.CreateChild("Part" + std::to_string(i));
        }
        root.AddComponent<Stepper>();
        animators.push_back(&root.AddComponent<Animator>(controller));
    }
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) {
            for (int a = 0; a < ANIMATORS; ++a) {
                // Integer division flips the parity every 30 frames: figure 0 gets 0 (Idle) at
                // frame 0 and 1 (Walk) at frame 30, while figure 1 does the opposite.
                animators[static_cast<size_t>(a)]->SetInteger("stage", (a + frame / 30) % 2);
            }
        }
        driver.Step();
        ++frame;
    }
    state.counters["animators"] = ANIMATORS;
    state.counters["parts"] = ANIMATORS * PARTS;
}
BENCHMARK(BM_AnimateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
