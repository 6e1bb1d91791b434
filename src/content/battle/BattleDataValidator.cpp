/*
 * Cross-checks the unit catalogue against the look catalogue and the stat sheets' row counts, and
 * the level list against the unit catalogue. ValidateUnits settles that each kind has one template
 * with a usable number of looks before it hands the looks one by one to ValidateDriver.
 * ValidateLevels then resolves each enemy's kind and level through the same catalogue. Nothing is
 * changed or kept: data that passes returns silently, and the first fault throws, so later faults
 * show only once the earlier ones are mended.
 */
#include "content/battle/BattleDataValidator.h"

#include "battle/Cell.h"
#include "looks/LookCatalog.h"
#include "platform/json/DataError.h"

namespace content {
namespace {

const char* KindName(MonsterType type) {
    return type == MonsterType::Melee ? "Melee" : "Ranged";
}

// The driver a unit template names must suit its look: the long-hand driver needs the hand
// and arm only the long-hand looks have, and the drivers that raise their own skill moment
// need a look whose skill clip raises none.
void ValidateDriver(const UnitKindData& kind, size_t level, const std::string& entry,
                    const std::string& unitsFile) {
    const int lookKind = kind.type == MonsterType::Melee ? looks::LOOK_MELEE : looks::LOOK_RANGED;
    const int lookLevel = static_cast<int>(level);
    const std::string& driver = kind.looks[level].driver;
    const std::string lookEntry = entry + ".looks[" + std::to_string(level) + "]";
    const bool longHand = driver == "LongHandMonsterActionController";
    // Comparing the two flags catches both mismatches at once: the long-hand driver on an ordinary
    // look, and another driver on a long-hand look. The flag then picks the message.
    if (longHand != looks::IsLongHandLook(lookKind, lookLevel)) {
        throw platform::DataError(unitsFile, lookEntry, "driver",
                                  longHand
                                      ? "\"" + driver + "\" needs a long-armed look, and " +
                                            looks::LookCardName(lookKind, lookLevel) + " has none"
                                      : "\"" + driver + "\" cannot drive the long arm of " +
                                            looks::LookCardName(lookKind, lookLevel) +
                                            ": it takes LongHandMonsterActionController");
    }
    const bool ownSkill = longHand || driver == "SuperHeroActionController";
    // HasOwnSkillMoment is true for a look that leaves the skill moment to its driver, as the two
    // messages show. Equal flags mean that the moment comes from exactly one side; otherwise it
    // would come twice or not at all. A new driver that raises its own moment has to be added to
    // ownSkill.
    if (ownSkill != looks::HasOwnSkillMoment(lookKind, lookLevel)) {
        throw platform::DataError(
            unitsFile, lookEntry, "driver",
            ownSkill ? "\"" + driver + "\" raises its own skill moment, and the skill of " +
                           looks::LookCardName(lookKind, lookLevel) + " raises one too"
                     : "\"" + driver + "\" waits for a skill moment that the skill of " +
                           looks::LookCardName(lookKind, lookLevel) + " never raises");
    }
}

}  // namespace

void BattleDataValidator::ValidateUnits(const UnitCatalogue& units, SheetRows rows,
                                        const std::string& unitsFile,
                                        const std::string& sheetsFile) {
    // This runs before the loop over the templates, so an empty catalogue is reported as a missing
    // kind instead of passing unnoticed. The entry is left empty because there is no template to
    // name.
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        if (units.Find(type) == nullptr) {
            throw platform::DataError(unitsFile, "", "units",
                                      std::string("no template of kind ") + KindName(type));
        }
    }
    for (size_t i = 0; i < units.kinds.size(); ++i) {
        const UnitKindData& kind = units.kinds[i];
        std::string entry = "units[" + std::to_string(i) + "] (" + kind.objectName + ")";
        // The game takes the first template of a kind; a second one would be silently unused.
        for (size_t j = 0; j < i; ++j) {
            // Only earlier entries are compared, so the later of two is the one reported: if
            // units[0] and units[2] share a kind, the fault names units[2] and points back to
            // units[0].
            if (units.kinds[j].type == kind.type) {
                throw platform::DataError(unitsFile, entry, "class",
                                          std::string("a second template of kind ") +
                                              KindName(kind.type) + ": units[" + std::to_string(j) +
                                              "] is one already");
            }
        }
        size_t lookCount = kind.looks.size();
        if (lookCount == 0) {
            throw platform::DataError(unitsFile, entry, "looks", "has no looks");
        }
        // This bound has to come before the driver checks below, which pass each level on to the
        // look catalogue as an index. After it, each level is below LOOK_LEVELS.
        if (lookCount > static_cast<size_t>(looks::LOOK_LEVELS)) {
            throw platform::DataError(
                unitsFile, entry, "looks",
                "has " + std::to_string(lookCount) + " looks, but there are " +
                    std::to_string(looks::LOOK_LEVELS) + " models of each kind");
        }
        for (size_t level = 0; level < lookCount; ++level) {
            ValidateDriver(kind, level, entry, unitsFile);
        }
        bool melee = kind.type == MonsterType::Melee;
        size_t sheetRows = melee ? rows.melee : rows.ranged;
        // The looks decide how many levels a kind has, so spare rows are fine and missing ones are
        // not: 3 looks with 5 rows pass, 3 looks with 2 rows throw. The fault is filed under the
        // sheets file, where the rows are to be added.
        if (sheetRows < lookCount) {
            throw platform::DataError(sheetsFile, melee ? "MeleeDatas" : "RangedDatas", "level",
                                      "has " + std::to_string(sheetRows) + " rows, but " +
                                          kind.objectName + " has " + std::to_string(lookCount) +
                                          " looks");
        }
        // Melee units need no projectile entries, so only ranged kinds are checked. As with the
        // rows, extra entries are accepted. Only the count is compared here, not the projectile
        // names.
        if (!melee && kind.customDatas.size() < lookCount) {
            throw platform::DataError(unitsFile, entry, "customDatas",
                                      "has " + std::to_string(kind.customDatas.size()) +
                                          " projectile entries for " + std::to_string(lookCount) +
                                          " looks");
        }
    }
}

void BattleDataValidator::ValidateLevels(const LevelResource& levels, const UnitCatalogue& units,
                                         const std::string& levelsFile) {
    if (levels.levels.empty()) {
        throw platform::DataError(levelsFile, "", "levels", "holds no level");
    }
    for (size_t i = 0; i < levels.levels.size(); ++i) {
        // Levels and enemies are counted from 1 in the messages, unlike the units above: levels[0]
        // is reported as "level 1" and enemies[0] as "enemy 1".
        std::string entry = "level " + std::to_string(i + 1);
        const std::vector<MonsterIngameData>& enemies = levels.levels[i].enemies;
        if (enemies.empty()) {
            throw platform::DataError(levelsFile, entry, "enemies", "has no enemies");
        }
        for (size_t e = 0; e < enemies.size(); ++e) {
            const MonsterIngameData& enemy = enemies[e];
            std::string enemyEntry = entry + ", enemy " + std::to_string(e + 1);
            glm::ivec2 cell = enemy.xzPos;
            // x is the column, counted from the middle of the grid, and y is the row. A width of 5
            // gives 5 / 2 = 2 in integer division, so (-2, 5) passes while (3, 4) and (0, 2)
            // throw. The message spells the limits out as text, so it has to change together with
            // the width or the rows.
            if (cell.y < 3 || cell.y > 5 || cell.x < -(Cell::WIDTH / 2) ||
                cell.x > Cell::WIDTH / 2) {
                throw platform::DataError(
                    levelsFile, enemyEntry, "xzPos",
                    "cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                        ") is outside the enemy's half (columns -2 to 2, rows 3 to 5)");
            }
            // Two enemies on one cell would stand inside each other and the grid would know
            // only one of them.
            for (size_t other = 0; other < e; ++other) {
                // Each enemy is compared with those before it, and the later one is reported. With
                // 5 columns and 3 rows there are 15 cells, so a sixteenth enemy must fail here or
                // in the range check, which keeps this nested loop short.
                if (glm::ivec2(enemies[other].xzPos) == cell) {
                    throw platform::DataError(
                        levelsFile, enemyEntry, "xzPos",
                        "cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                            ") is also taken by enemy " + std::to_string(other + 1));
                }
            }
            // The null check keeps this method independent of ValidateUnits having run. It also
            // catches a type number that no template has, since from_json casts the number without
            // checking it.
            const UnitKindData* kind = units.Find(enemy.type);
            if (kind == nullptr) {
                throw platform::DataError(
                    levelsFile, enemyEntry, "type",
                    std::string("no template of kind ") + KindName(enemy.type));
            }
            int levelsOfKind = static_cast<int>(kind->looks.size());
            // Levels are 0-based indices into the looks: a kind with 3 looks takes levels 0 to 2,
            // and level 3 throws. The level is signed, so a negative one has to be ruled out
            // separately.
            if (enemy.level < 0 || enemy.level >= levelsOfKind) {
                throw platform::DataError(levelsFile, enemyEntry, "level",
                                          std::to_string(enemy.level) + " is beyond the " +
                                              std::to_string(levelsOfKind) + " levels of " +
                                              kind->objectName);
            }
        }
    }
}

}  // namespace content
