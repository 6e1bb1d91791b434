/*
 * Loads the battle data from the assets folder and cross-checks it before handing it out. Cipher
 * settings come first, then sheets, units and levels, each validated against what was loaded
 * before it, and the ad settings last. An exception on the way leaves the caller without a partly
 * filled result.
 */
#include "content/battle/BattleData.h"

#include "content/battle/BattleDataValidator.h"
#include "content/battle/LevelList.h"
#include "framework/Security.h"
#include "platform/crypto/CipherSettings.h"
#include "platform/json/JsonAsset.h"
#include "sheets/Security.h"

namespace content {
namespace {

// Both ciphers read their key material at first use, deep inside a level's set-up or a save;
// a bad entry must stop the start like any other bad asset.
void CheckSecuritySettings(const std::filesystem::path& assetsFolder) {
    // One asset holds both entries; the values read are dropped, since only the reading itself
    // matters here.
    auto asset = platform::JsonAsset::Load(assetsFolder / Corvane::Security::SETTINGS_FILE);
    platform::CipherSettings::Read(asset, Corvane::Security::SETTINGS_ENTRY);
    platform::CipherSettings::Read(asset, Tabulix::Security::SETTINGS_ENTRY);
}

}  // namespace

BattleData BattleData::Load(const std::filesystem::path& assetsFolder) {
    BattleData data;
    CheckSecuritySettings(assetsFolder);
    auto sheets = std::make_shared<SerializableSet>(
        SerializableSet::LoadAsset(assetsFolder / SerializableSet::ASSET_FILE));
    auto units = std::make_shared<UnitCatalogue>(
        UnitCatalogue::Load(assetsFolder / UnitCatalogue::ASSET_FILE));
    auto levels =
        std::make_shared<LevelResource>(LevelList::Load(assetsFolder / LevelList::ASSET_FILE));
    BattleDataValidator::SheetRows rows;
    // An absent sheet counts as zero rows, so the validator gets a number and no null is
    // dereferenced.
    rows.melee = sheets->MeleeDatas ? sheets->MeleeDatas->size() : 0;
    rows.ranged = sheets->RangedDatas ? sheets->RangedDatas->size() : 0;
    BattleDataValidator::ValidateUnits(*units, rows, UnitCatalogue::ASSET_FILE,
                                       SerializableSet::ASSET_FILE);
    BattleDataValidator::ValidateLevels(*levels, *units, LevelList::ASSET_FILE);
    // Moved only now, because the validators above still read through these pointers.
    data.sheets = std::move(sheets);
    data.units = std::move(units);
    data.levels = std::move(levels);
    data.ads =
        std::make_shared<AdsSettings>(AdsSettings::Load(assetsFolder / AdsSettings::ASSET_FILE));
    return data;
}

}  // namespace content
