/*
 * Builds the units and player records that tests start from, storing the values unchecked, so a
 * test can pass a level far out of range.
 */
#include "support/Records.h"

#include <utility>

namespace testsupport {

MonsterIngameData Unit(MonsterType type, int32_t level, int32_t x, int32_t y) {
    return MonsterIngameData{type, level, MyVector2Int(x, y)};
}

UserData Saved(int32_t levelIndex, int64_t coins, std::vector<MonsterIngameData> units) {
    UserData data;
    data.level = levelIndex;
    data.coin = coins;
    data.units = std::move(units);
    return data;
}

}  // namespace testsupport
