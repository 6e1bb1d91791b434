#pragma once

#include <cstddef>
#include <string>

#include "battle/LevelResource.h"
#include "content/battle/UnitCatalogue.h"

namespace content {

// The checks of the battle data at start. The first fault found throws platform::DataError
// naming the file, the entry and the field.
class BattleDataValidator {
public:
    struct SheetRows {
        size_t melee = 0;
        size_t ranged = 0;
    };

    // Every kind has a template; every look has a model and a driver that suits it; the stat
    // sheets and, for ranged kinds, the projectile entries cover every look.
    static void ValidateUnits(const UnitCatalogue& units, SheetRows rows,
                              const std::string& unitsFile, const std::string& sheetsFile);
    // Every level has enemies, on the enemy's half, at levels their template has.
    static void ValidateLevels(const LevelResource& levels, const UnitCatalogue& units,
                               const std::string& levelsFile);
};

}  // namespace content
