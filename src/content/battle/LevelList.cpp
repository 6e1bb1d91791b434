/*
 * Turns the level list's JSON into a LevelResource, keeping the order of levels and enemies. Only
 * structure and field types are checked here, plus the range of "type"; counts, cells and unit
 * levels are left to BattleDataValidator::ValidateLevels.
 */
#include "content/battle/LevelList.h"

#include <string>

namespace content {

LevelResource LevelList::Load(const std::filesystem::path& file) {
    return FromJson(platform::JsonAsset::Load(file));
}

LevelResource LevelList::FromJson(const platform::JsonAsset& asset) {
    using Json = platform::JsonAsset::Json;
    LevelResource resource;
    const Json& levels = asset.Array(asset.Root(), "", "levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        // Levels are named as the player sees them.
        std::string entry = "level " + std::to_string(i + 1);
        const Json& enemies = asset.Array(levels[i], entry, "enemies");
        LevelData level;
        for (size_t e = 0; e < enemies.size(); ++e) {
            std::string enemyEntry = entry + ", enemy " + std::to_string(e + 1);
            const Json& enemy = enemies[e];
            MonsterIngameData record;
            // The range is checked before the cast, so the enum cannot receive a number other than
            // 0 or 1.
            record.type =
                static_cast<MonsterType>(asset.IntInRange(enemy, enemyEntry, "type", 0, 1));
            record.level = asset.Int32(enemy, enemyEntry, "level");
            const Json& cell = asset.Object(enemy, enemyEntry, "xzPos");
            record.xzPos.x = asset.Int32(cell, enemyEntry + ", xzPos", "x");
            record.xzPos.y = asset.Int32(cell, enemyEntry + ", xzPos", "y");
            level.enemies.push_back(record);
        }
        // The level is moved out, which is fine because each pass declares a new one.
        resource.levels.push_back(std::move(level));
    }
    return resource;
}

}  // namespace content
