#pragma once

#include "battle/Cell.h"
#include "content/battle/BattleData.h"
#include "player/UserData.h"

// Both halves full of level-4 units: ranged on the back rows, melee in front. Saves the
// player's half into the current data folder and returns the assets' data with one level of
// the enemy's half.
inline content::BattleData FullArmies() {
    content::BattleData data = content::BattleData::Load(MA_ASSETS_DIR);
    LevelResource level;
    level.levels.emplace_back();
    UserData saved;
    for (size_t i = 0; i < Cell::AllMyPos().size(); ++i) {
        glm::ivec2 mine = Cell::AllMyPos()[i];
        glm::ivec2 theirs = Cell::AllEnemyPos()[i];
        MonsterType type = mine.y == 0 ? MonsterType::Ranged : MonsterType::Melee;
        saved.units.push_back({type, 4, MyVector2Int(mine)});
        level.levels.back().enemies.push_back(
            {theirs.y == 5 ? MonsterType::Ranged : MonsterType::Melee, 4, MyVector2Int(theirs)});
    }
    saved.Save();
    UserData::ResetCache();
    data.levels = std::make_shared<const LevelResource>(level);
    return data;
}
