// The stored-record load path: whatever the store holds under the player's key, loading
// gives a record (possibly a new one) and never crashes. The first byte chooses what the rest
// is: the raw stored value, or the plaintext JSON, stored as a save of this device would be
// (so the JSON reader sees the input and not cipher noise).
#include <algorithm>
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
    // Whatever a record held, it loads within what the game uses, and every formula and sum
    // the level and the rewards work out from it stays defined (UBSan ends the run if not).
    const UserData& r = *record;
    if (r.coin < 0 || r.level < 0 || r.level > UserData::MAX_LEVEL || r.adsCount < 0 ||
        r.adsCount > UserData::MAX_COUNT || r.dailyRewardIndex < 0 ||
        r.dailyRewardIndex > UserData::MAX_COUNT || r.claimIdleRewardTime < 0 ||
        r.claimDailyRewardTime < 0) {
        __builtin_trap();
    }
    UserData play = r;
    for (const MonsterIngameData& unit : r.units) {
        if (unit.level < 0 || unit.level >= UserData::UNIT_LEVEL_COUNT) {
            __builtin_trap();
        }
    }
    for (int32_t level = 0; level < UserData::UNIT_LEVEL_COUNT; ++level) {
        play.CalCost(MonsterType::Melee, level);
        play.CalCost(MonsterType::Ranged, level);
    }
    // A level's end, the idle reward with and without video, the end-of-level video, the bat.
    const int64_t reward = play.GetReward(true);
    play.AddCoin(reward);
    play.AddCoin(reward * 10);
    play.IdleOffsetTime();
    play.DailyOffsetTime();
    play.claimIdleRewardTime = UserData::ClaimTime(play.claimIdleRewardTime, 0);
    play.adsCount = std::min(play.adsCount, UserData::MAX_COUNT - 1) + 1;
    play.dailyRewardIndex = std::min(play.dailyRewardIndex, UserData::MAX_COUNT - 1) + 1;
    if (play.coin < 0) {
        __builtin_trap();
    }
    // Backups of unreadable values would pile up over a long run.
    for (const std::string& backup : Corvane::LocalData::Backups(key)) {
        store.DeleteKey(backup);
    }
    return 0;
}
