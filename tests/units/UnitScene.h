#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>

#include "FakeBattleContext.h"
#include "TestLooks.h"
#include "framework/StoreFixture.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/graphics/VFXPool.h"
#include "platform/log/Log.h"
#include "units/Monster.h"

// A headless battlefield on a virtual clock of 60 frames a second (fixed steps of 0.02 s):
// the effects pool, a fake battle context, stat sheets of `SHEET_LEVELS` rows and a fresh
// player store.
class UnitScene : public StoreFixture {
protected:
    static constexpr int SHEET_LEVELS = 14;
    // Row L: hp 100 + 20 L, damage 10 + 5 L (melee); hp 80 + 10 L, damage 8 + 4 L (ranged).
    static int64_t MeleeHp(int level) { return 100 + 20 * level; }
    static int MeleeDamage(int level) { return 10 + 5 * level; }
    static int64_t RangedHp(int level) { return 80 + 10 * level; }
    static int RangedDamage(int level) { return 8 + 4 * level; }

    UnitScene();
    ~UnitScene() override;

    // A copy of `templ` standing at `position`, initialised like the level flow does.
    template <class Kind = Monster>
    Kind& Spawn(const platform::TemplateRef& templ, glm::vec3 position, int level, bool isEnemy) {
        platform::SceneObject& object = driver.engine().Instantiate(*templ);
        object.transform().SetPosition(position);
        auto* unit = object.GetComponent<Kind>();
        EXPECT_NE(unit, nullptr);
        unit->Init(level, isEnemy);
        return *unit;
    }

    void Step(int frames = 1) { driver.Step(frames); }
    void StepSeconds(double s) { driver.StepSeconds(s); }
    platform::Engine& engine() { return driver.engine(); }

    // The "stage" parameter of a unit's look.
    static int Stage(const Monster& unit);
    static std::string StateName(const Monster& unit);

    platform::HeadlessDriver driver{1.0 / 60.0};
    FakeBattleContext* context = nullptr;
    platform::VFXPool* pool = nullptr;
    platform::LogCapture log;
};
