#pragma once

#include <string>

#include "GameSceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UISystem.h"
#include "ui/UIManager.h"

// The game scene with its HUD, clicked as a player would: through the pointer, on the centre
// of an element named by the end of its path.
class HudFixture : public GameSceneFixture {
public:
    UIManager& hud() { return *UIManager::I(); }
    platform::ui::UISystem& ui() { return engine().System<platform::ui::UISystem>(); }

    // False when no active element has that path.
    bool Click(const std::string& suffix) {
        platform::SceneObject* element = ui().FindElement(suffix);
        if (element == nullptr) {
            return false;
        }
        driver->Click(ui().ScreenCentre(*element));
        driver->Step();
        return true;
    }
    bool Shown(const std::string& suffix) { return ui().FindElement(suffix) != nullptr; }

    static UserData Saved(int levelIndex, int64_t coins, std::vector<MonsterIngameData> units) {
        UserData data;
        data.level = levelIndex;
        data.coin = coins;
        data.units = std::move(units);
        return data;
    }
    static MonsterIngameData Unit(MonsterType type, int level, int x, int y) {
        return MonsterIngameData{type, level, MyVector2Int(x, y)};
    }
};
