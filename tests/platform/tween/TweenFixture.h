#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

struct Host : platform::Component {};

// A headless engine on frames of 0.1 s (exact in nanoseconds), a scene, and a trace that
// callbacks write to.
struct TweenFixture : ::testing::Test {
    TweenFixture() { driver.engine().CreateScene("test"); }

    platform::Engine& engine() { return driver.engine(); }
    platform::TweenSystem& system() { return engine().System<platform::TweenSystem>(); }
    platform::SceneObject& Object(const std::string& name = "thing") {
        return engine().CreateObject(name);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }

    platform::HeadlessDriver driver{0.1};
    std::vector<std::string> trace;
};

}  // namespace tweentest
