#pragma once

#include <filesystem>
#include <memory>

#include "battle/LevelResource.h"
#include "content/battle/UnitCatalogue.h"
#include "services/AdsSettings.h"
#include "sheets/SerializableSet.h"

namespace content {

// The designer's data of the battle, read and checked once at start.
struct BattleData {
    std::shared_ptr<const SerializableSet> sheets;
    std::shared_ptr<const LevelResource> levels;
    std::shared_ptr<const UnitCatalogue> units;
    // Not the battle's, but read and checked with the rest at start.
    std::shared_ptr<const AdsSettings> ads;

    // The stat sheets, the unit catalogue, the level list and the ad settings of the assets
    // folder, validated, and the key entries of the security settings checked;
    // platform::DataError names the file, the entry and the field of the first fault.
    static BattleData Load(const std::filesystem::path& assetsFolder);
};

}  // namespace content
