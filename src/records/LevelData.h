#pragma once

#include <vector>

#include "records/MonsterIngameData.h"

// One level: the enemy army in spawn order, every cell in rows 3 to 5.
struct LevelData {
    std::vector<MonsterIngameData> enemies;
};
