#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "battle/GameManager.h"
#include "content/GameScenes.h"
#include "framework/StoreFixture.h"
#include "platform/core/HeadlessDriver.h"
#include "player/UserData.h"
#include "services/FakeAdProviders.h"
#include "units/Monster.h"

// The real game scene with the shipped templates and data, in a fresh data folder, on a
// virtual clock of 60 frames a second.
class GameSceneFixture : public StoreFixture {
protected:
    GameSceneFixture();
    ~GameSceneFixture() override;

    // Stores a stat-sheet override giving every unit of both kinds `hp` hit points (damage as
    // shipped), for fights that must last; call before Start.
    void GiveEveryUnitHitPoints(int64_t hp);
    // Loads the game scene (after an optional saved record) and steps until it is prepared.
    void Start(std::optional<UserData> saved = std::nullopt);
    // Start on `saved` with the scripted ad SDK initialised and, when `videoReady`, a
    // rewarded video loaded.
    void StartWithVideo(UserData saved, bool videoReady = true);
    platform::Engine& engine() { return driver->engine(); }
    GameManager& game() { return *GameManager::I(); }
    void StepSeconds(double seconds) { driver->StepSeconds(seconds); }
    // Steps until the condition holds; the game-clock time it took, or nothing.
    std::optional<double> StepUntil(const std::function<bool()>& done, double limit = 10.0) {
        double start = engine().time().unscaledTime();
        while (engine().time().unscaledTime() - start < limit) {
            if (done()) {
                return engine().time().unscaledTime() - start;
            }
            driver->Step();
        }
        return std::nullopt;
    }
    // Ends the scene and its engine, so that Start can run again (table cases).
    void TearDownScene();
    // Steps until the set-up routine has placed every unit.
    void WaitForPrepare();

    std::vector<platform::Ref<Monster>> Units(bool enemies) const;
    platform::Ref<Monster> UnitAt(glm::ivec2 cell) const { return Monster::GetMonster(cell); }
    // Drags with the scripted pointer from one cell to another through the real input.
    void Drag(glm::vec3 fromWorld, glm::vec3 toWorld);
    void DragCell(glm::ivec2 from, glm::ivec2 to);
    // Puts every unit of a side to death at once.
    void KillAll(bool enemies);

    std::unique_ptr<platform::HeadlessDriver> driver;
    // The test build has the developer tools, as `--developer` gives them; a test of the
    // player's game turns them off before Start.
    content::SceneOptions sceneOptions{.developerTools = true};
    std::shared_ptr<FakeRewardedAdProvider> sdk = std::make_shared<FakeRewardedAdProvider>();
};
