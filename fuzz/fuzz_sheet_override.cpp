// The stat-sheet override path: whatever the override entry holds, loading the sheets never
// throws or crashes and leaves two usable tables. The first byte chooses whether the rest is
// the raw entry or the override's plaintext JSON (encrypted as the tool would store it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "platform/store/KeyValueStore.h"
#include "sheets/Deserializer.h"
#include "sheets/Security.h"

namespace {

const SerializableSet& Asset() {
    static const SerializableSet asset = SerializableSet::LoadAsset();
    return asset;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("sheets");
    Asset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string value = data[0] % 2 == 0 ? input : Tabulix::Security::Encrypt(input);
    platform::KeyValueStore::Shared().SetString(Deserializer::OverrideKey(), value);
    Deserializer::Deserialize(Asset());
    // Whatever the override holds, every level of the asset keeps a row that keeps the rules.
    const auto& melee = *MeleeDataSheet::GetDictionary();
    if (melee.size() != Asset().MeleeDatas->size() ||
        RangedDataSheet::GetDictionary()->size() != Asset().RangedDatas->size()) {
        __builtin_trap();
    }
    for (const auto& [level, row] : melee) {
        if (row.level != level || static_cast<int64_t>(row.hp) <= 0 ||
            static_cast<int32_t>(row.damage) < 0) {
            __builtin_trap();
        }
    }
    return 0;
}
