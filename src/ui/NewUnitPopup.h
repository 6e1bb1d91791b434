#pragma once

#include "battle/MonsterType.h"
#include "framework/Singleton.h"

// Presents a unit level the player has not had before. Until its screen exists it remembers
// what it would present.
class NewUnitPopup : public Corvane::Singleton<NewUnitPopup> {
public:
    bool IsShown() const { return shown; }
    MonsterType ShownType() const { return type; }
    int ShownLevel() const { return level; }
    int ShowCount() const { return showCount; }

    void Show(MonsterType type, int level);
    void Hide();

private:
    bool shown = false;
    MonsterType type = MonsterType::Melee;
    int level = 0;
    int showCount = 0;
};
