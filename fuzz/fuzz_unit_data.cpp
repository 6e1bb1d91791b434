// The unit data asset: any text gives a catalogue or one DataError.
#include "FuzzAsset.h"
#include "content/battle/UnitCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAsset("units.json", data, size, [](const platform::JsonAsset& asset) {
        content::UnitCatalogue::FromJson(asset);
    });
}
