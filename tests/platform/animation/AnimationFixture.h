#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEventReceiver.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/log/Log.h"

namespace animtest {

// A small figure: Hero / Body / ArmL, ArmR and Hero / Head, each with a rest pose of its own.
struct Model {
    platform::SceneObject* root;
    platform::SceneObject* body;
    platform::SceneObject* armL;
    platform::SceneObject* armR;
    platform::SceneObject* head;
};

inline std::shared_ptr<platform::AnimationClip> MakeClip(const std::string& name, float length,
                                                         bool loop) {
    return std::make_shared<platform::AnimationClip>(name, length, loop);
}

// Records every event it gets as "<name>" and can run a hook on the way.
struct EventLog : platform::Component, platform::AnimationEventReceiver {
    explicit EventLog(std::vector<std::string> names = {"OnAttack", "OnSkill"}) {
        for (const std::string& n : names) {
            RegisterAnimationEvent(n, [this](const platform::AnimationEvent& e) {
                seen.push_back(e.functionName);
                times.push_back(e.time);
                if (hook) {
                    hook(e);
                }
            });
        }
    }
    std::vector<std::string> seen;
    std::vector<float> times;
    std::function<void(const platform::AnimationEvent&)> hook;
};

// A headless engine with one scene. Frames of 0.25 s: a power of two, so clip times land
// exactly on event times.
struct AnimationWorld {
    AnimationWorld() { driver.engine().CreateScene("test"); }

    platform::Engine& engine() { return driver.engine(); }

    Model MakeModel(const std::string& name = "Hero") {
        Model m{};
        m.root = &engine().CreateObject(name);
        m.body = &m.root->CreateChild("Body");
        m.armL = &m.body->CreateChild("ArmL");
        m.armR = &m.body->CreateChild("ArmR");
        m.head = &m.root->CreateChild("Head");
        m.body->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        m.armL->transform().SetLocalPosition({-0.5f, 0.2f, 0.0f});
        m.armR->transform().SetLocalPosition({0.5f, 0.2f, 0.0f});
        m.armR->transform().SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
        m.head->transform().SetLocalPosition({0.0f, 1.8f, 0.0f});
        return m;
    }

    platform::Animator& AddAnimator(Model& m, platform::AnimatorControllerRef controller) {
        return m.root->AddComponent<platform::Animator>(std::move(controller));
    }

    platform::LogCapture log;  // before the driver: the engine's shutdown may still log
    platform::HeadlessDriver driver{0.25};
};

struct AnimationFixture : ::testing::Test, AnimationWorld {
    AnimationFixture() { platform::Log::SetStderrEnabled(false); }
    ~AnimationFixture() override { platform::Log::SetStderrEnabled(true); }
};

inline bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps)));
}

// Rotations are equal when they turn a probe vector alike (q and -q are one rotation).
inline bool Near(glm::quat a, glm::quat b, float eps = 1e-4f) {
    return std::abs(glm::dot(a, b)) > 1.0f - eps;
}

}  // namespace animtest
