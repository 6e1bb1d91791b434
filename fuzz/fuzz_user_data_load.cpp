// The stored-record load path: whatever the store holds under the player's key, loading
// gives a record (possibly a new one) and never crashes. The first byte chooses what the rest
// is: the raw stored value, or the plaintext JSON, stored as a save of this device would be
// (so the JSON reader sees the input and not cipher noise).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "framework/LocalData.h"
#include "framework/Security.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Utf8.h"
#include "platform/store/KeyValueStore.h"
#include "player/UserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("user-data");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string key = Corvane::LocalData::GetKey(UserData::CLASS_NAME);
    auto& store = platform::KeyValueStore::Shared();
    if (data[0] % 2 == 0) {
        store.SetString(key, input);
    } else {
        std::string value =
            platform::Base64::Encode(Corvane::Security::Encrypt(platform::Utf8::Encode(input)));
        value.insert(value.size() / 3 * 2, Corvane::LocalData::Uid());
        store.SetString(key, value);
    }
    // A new run each time: nothing cached, so the stored value is decrypted and parsed.
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    auto record = UserData::Load();
    if (!record) {
        __builtin_trap();
    }
    // The formulas must stay defined for whatever a record holds.
    record->CalCost(MonsterType::Melee, record->level % 64);
    record->GetReward(true);
    // Backups of unreadable values would pile up over a long run.
    for (const std::string& backup : Corvane::LocalData::Backups(key)) {
        store.DeleteKey(backup);
    }
    return 0;
}
