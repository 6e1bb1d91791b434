#pragma once

#include <vector>

#include "records/LevelData.h"

// The level list in play order; index 0 is shown as level 1.
struct LevelResource {
    std::vector<LevelData> levels;
};
