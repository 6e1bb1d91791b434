#pragma once

#include <filesystem>
#include <memory>

#include "battle/LevelResource.h"
#include "content/battle/UnitCatalogue.h"
#include "sheets/SerializableSet.h"

namespace content {

// The designer's data of the battle, read and checked once at start.
struct BattleData {
    std::shared_ptr<const SerializableSet> sheets;
    std::shared_ptr<const LevelResource> levels;
    std::shared_ptr<const UnitCatalogue> units;

    // The stat sheets, the unit catalogue and the level list of the assets folder, validated,
    // and the key entries of the security settings checked;
    // platform::DataError names the file, the entry and the field of the first fault.
    static BattleData Load(const std::filesystem::path& assetsFolder);
};

}  // namespace content
