/*
 * Finds kept copies of the player record and puts the newest one with progress back in place of a
 * fresh live record. List stores a read failure as text on its copy, so one bad copy does not stop
 * the search. RestoreIfFresh reads that list from its end, and drops the caches only after the
 * store has taken the copy.
 */
#include "player/KeptRecords.h"

#include "framework/LocalData.h"
#include "platform/json/ErrorText.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"
#include "player/UserData.h"

std::vector<KeptRecords::Copy> KeptRecords::List() {
    std::vector<Copy> copies;
    for (const std::string& key :
         Corvane::LocalData::Backups(Corvane::LocalData::GetKey(UserData::CLASS_NAME))) {
        Copy copy{key, nullptr, {}};
        try {
            copy.record = Corvane::LocalData::ReadEntry<UserData>(key);
            if (!copy.record) {
                copy.problem = "made on another device (its tag is not this device's)";
            }
        } catch (const std::exception& e) {
            copy.problem = platform::ErrorText(e);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

bool KeptRecords::IsFresh(const UserData& record) {
    // Coins, units and claim times are not looked at, so a record with coins but still at level 0
    // counts as fresh.
    return record.level == 0 && record.adsCount == 0 && record.dailyRewardIndex == 0;
}

bool KeptRecords::RestoreIfFresh() {
    std::shared_ptr<UserData> live = UserData::Load();
    if (!IsFresh(*live)) {
        return false;
    }
    std::vector<Copy> copies = List();
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        if (!it->record || IsFresh(*it->record)) {
            continue;
        }
        try {
            platform::KeyValueStore::Shared().CopyEntry(
                it->key, Corvane::LocalData::GetKey(UserData::CLASS_NAME));
        } catch (const platform::StoreError& e) {
            platform::Log::Error("Cannot restore the kept record " + it->key + ": " + e.what());
            // A failed write ends the search: no older copy is tried and the caches stay as they
            // are.
            return false;
        }
        // The next load reads the restored entry, not the fresh record cached in this run.
        Corvane::LocalData::Reset();
        UserData::ResetCache();
        platform::Log::Warning("The player record was fresh; restored the kept copy " + it->key +
                               " (level " + std::to_string(it->record->level + 1) + ", " +
                               std::to_string(it->record->coin) + " coins)");
        return true;
    }
    return false;
}
