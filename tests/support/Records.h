#pragma once

#include <cstdint>
#include <vector>

#include "player/UserData.h"
#include "records/MonsterIngameData.h"
#include "records/MonsterType.h"

// Builders of the records a test starts a game from, in one argument order: what the player
// has (level, coins), then the army.
namespace testsupport {

// One unit of an army: kind, 0-based level and cell (column -2..2, row 0..5).
MonsterIngameData Unit(MonsterType type, int32_t level, int32_t x = 0, int32_t y = 0);

// A player record at the 0-based `levelIndex` with `coins` and that army; every other field
// as a new record has it.
UserData Saved(int32_t levelIndex, int64_t coins, std::vector<MonsterIngameData> units = {});

}  // namespace testsupport
