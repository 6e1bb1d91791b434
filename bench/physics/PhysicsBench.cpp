// One physics step of a full battle: 60 unit volumes on the field and 30 projectiles
// flying through them, reporting their enters.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

// Both units and projectiles carry this, so each reported enter ends in a real virtual call.
struct HitCounter : Component {
    void OnTriggerEnter(Collider& /*other*/) override { ++hits; }
    int hits = 0;
};

void BM_StepWith60CollidersAnd30Triggers(benchmark::State& state) {
    Engine engine;
    engine.CreateScene("bench");
    for (int i = 0; i < 60; ++i) {
        SceneObject& unit = engine.CreateObject("unit");
        // Units stand in 5 columns and 12 rows, x from -2 to 2 and z from 0 to 11.
        unit.transform().SetPosition(
            {static_cast<float>(i % 5 - 2), 0.0f, static_cast<float>(i / 5)});
        // 37 shares no factor with 360, so all 60 units get different angles: unit 10 is at 370 -
        // 360 = 10 degrees.
        unit.transform().SetEulerAngles({0.0f, static_cast<float>(i * 37 % 360), 0.0f});
        unit.AddComponent<HitCounter>();
        if (i % 2 == 0) {
            auto& capsule = unit.AddComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.2f;
            // The centre is half the height, so the volume starts at the unit's base.
            capsule.center = {0.0f, 0.6f, 0.0f};
        } else {
            auto& box = unit.AddComponent<BoxCollider>();
            box.size = {0.6f, 1.2f, 0.6f};
            box.center = {0.0f, 0.6f, 0.0f};
        }
    }
    std::vector<Transform*> projectiles;
    for (int i = 0; i < 30; ++i) {
        SceneObject& p = engine.CreateObject("projectile");
        p.AddComponent<HitCounter>();
        auto& sphere = p.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.15f;
        projectiles.push_back(&p.transform());
    }
    PhysicsSystem& physics = engine.System<PhysicsSystem>();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < projectiles.size(); ++i) {
            // Nine lanes half a unit apart cover x from -2 to 2.
            float lane = static_cast<float>(i % 9) * 0.5f - 2.0f;
            float z = static_cast<float>(i) * 0.4f + t * 5.0f;
            // This wraps z into 0 to 12, the length of the field: 25 becomes 25 - 24 = 1.
            // Projectiles thus keep meeting units however long the run lasts.
            z -= 12.0f * static_cast<float>(static_cast<int>(z / 12.0f));
            projectiles[i]->SetPosition({lane, 0.5f, z});
        }
        // The physics system is called directly, so no other engine system is timed.
        physics.OnFixedStep(engine);
    }
    state.counters["overlaps"] = static_cast<double>(physics.OverlapCount());
}
BENCHMARK(BM_StepWith60CollidersAnd30Triggers);

}  // namespace
