// The stat sheet asset: any text gives rows that keep the rules (levels 0..n-1 once each, hp
// positive, damage not negative) or one DataError.
#include "FuzzAsset.h"
#include "FuzzFolder.h"
#include "sheets/SerializableSet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("sheet-asset");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzAsset("sheets.json", data, size, [](const platform::JsonAsset& asset) {
        SerializableSet set = SerializableSet::FromAsset(asset);
        for (const MeleeDataSheet& row : *set.MeleeDatas) {
            if (static_cast<int64_t>(row.hp) <= 0 || static_cast<int32_t>(row.damage) < 0 ||
                row.level < 0 || static_cast<size_t>(row.level) >= set.MeleeDatas->size()) {
                __builtin_trap();
            }
        }
    });
}
