#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"

namespace platform {
class JsonAsset;
}

// The stat sheets as a data set: the shipped asset, or the plain-number override entry. A list
// that is absent (or null in JSON) means "take the asset's rows".
struct SerializableSet {
    static constexpr const char* ASSET_FILE = "sheets.json";

    std::optional<std::vector<MeleeDataSheet>> MeleeDatas;
    std::optional<std::vector<RangedDataSheet>> RangedDatas;

    // The asset holds the masked values ({"hp": {"encryptedValue": n}, ...}), never the plain
    // ones. Both lists are required, levels 0..n-1 each once, in any order, hit points positive
    // and damage not negative (unmasked); any fault throws
    // platform::DataError naming the file, the row and the field.
    static SerializableSet LoadAsset(const std::filesystem::path& file);
    // The same for an asset already parsed.
    static SerializableSet FromAsset(const platform::JsonAsset& asset);
    // ASSET_FILE in the assets folder.
    static SerializableSet LoadAsset();
    nlohmann::ordered_json ToAssetJson() const;

    // The shipped balance: 14 rows per kind. The asset is this, written with ToAssetJson.
    static SerializableSet Generate();
};

// The override form: plain numbers.
void to_json(nlohmann::ordered_json& j, const SerializableSet& set);
void from_json(const nlohmann::ordered_json& j, SerializableSet& set);
