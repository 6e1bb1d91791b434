#pragma once

#include <filesystem>

#include "battle/LevelResource.h"
#include "platform/json/JsonAsset.h"

namespace content {

// Reads the level list (levels.json): {"levels": [{"enemies": [{"type": 0, "level": 0,
// "xzPos": {"x": 0, "y": 3}}, ...]}, ...]}.
class LevelList {
public:
    static constexpr const char* ASSET_FILE = "levels.json";

    // DataError naming the file, the level and the field on malformed data.
    static LevelResource Load(const std::filesystem::path& file);
    static LevelResource FromJson(const platform::JsonAsset& asset);
};

}  // namespace content
