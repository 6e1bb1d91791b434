/*
 * Gives the look tests a common base: an engine that runs without a window, with all looks
 * registered, in which a test makes objects by template name and steps time by hand. The bounds
 * helpers turn what was made into world-space boxes that a test can measure, and the event counter
 * notes when animation events arrive. The list of look ids and the naming function serve tests
 * that run once per look.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "looks/LookCatalog.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/MeshRenderer.h"

namespace looks_test {

// Counts the events of the animator on its object.
struct EventCounter : platform::Component, platform::AnimationEventReceiver {
    // The handlers store the engine time of each event, so a test can check the spacing of the
    // hits as well as their number. They capture this, so the component must stay where it is
    // while events can arrive.
    EventCounter() {
        RegisterAnimationEvent("OnAttack", [this](const platform::AnimationEvent&) {
            attacks.push_back(engine().time().time());
        });
        RegisterAnimationEvent("OnSkill", [this](const platform::AnimationEvent&) {
            skills.push_back(engine().time().time());
        });
    }
    std::vector<double> attacks;
    std::vector<double> skills;
};

// It starts inside out, so the first point merged in sets both corners. A box that nothing was
// merged into stays that way, and Empty reports it.
struct Box3 {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    bool Empty() const { return min.x > max.x; }
};

// World bounds of the meshes of one renderer.
inline Box3 WorldBounds(const platform::MeshRenderer& r) {
    Box3 box;
    const platform::MeshBounds b = r.mesh->Bounds();
    const glm::mat4 world = r.transform().LocalToWorld();
    // The three bits of c choose min or max per axis: c = 5 takes max x, min y and max z. For a
    // turned mesh the result encloses its turned local box, so it can be larger than the mesh.
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 local((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y,
                              (c & 4) ? b.max.z : b.min.z);
        const glm::vec3 w(world * glm::vec4(local, 1.0f));
        box.min = glm::min(box.min, w);
        box.max = glm::max(box.max, w);
    }
    return box;
}

// World bounds of every mesh at and below `object`.
inline Box3 WorldBounds(const platform::SceneObject& object) {
    Box3 box;
    for (auto* r : object.GetComponentsInChildren<platform::MeshRenderer>()) {
        const Box3 part = WorldBounds(*r);
        box.min = glm::min(box.min, part.min);
        box.max = glm::max(box.max, part.max);
    }
    return box;
}

// A headless engine with every look registered and an empty scene.
class LooksFixture : public ::testing::Test {
protected:
    LooksFixture() {
        engine().CreateScene("looks");
        looks::RegisterLooks(engine());
    }
    platform::Engine& engine() { return driver.engine(); }
    platform::SceneObject& Make(const std::string& name) { return engine().Instantiate(name); }

    platform::HeadlessDriver driver{1.0 / 60.0};
};

struct LookId {
    int kind;
    int level;
};

inline std::vector<LookId> AllLooks() {
    std::vector<LookId> out;
    for (int kind : {looks::LOOK_MELEE, looks::LOOK_RANGED}) {
        for (int level = 0; level < looks::LOOK_LEVELS; ++level) {
            out.push_back({kind, level});
        }
    }
    return out;
}

// gtest needs unique names made of letters, digits and underscores, and kind plus level gives
// that, as in "Ranged13".
inline std::string LookTestName(const ::testing::TestParamInfo<LookId>& info) {
    return std::string(info.param.kind == 0 ? "Melee" : "Ranged") +
           std::to_string(info.param.level);
}

}  // namespace looks_test
