// The level list asset: any text gives levels or one DataError.
#include "FuzzAsset.h"
#include "content/battle/LevelList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAsset("levels.json", data, size,
                     [](const platform::JsonAsset& asset) { content::LevelList::FromJson(asset); });
}
