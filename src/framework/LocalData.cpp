/*
 * Binds stored records to the device and keeps copies of entries that cannot be read. SaveWithId
 * mixes the device tag into the text and LoadWithId checks and removes it, so both must compute
 * the same position. The tag, the byte cache and the list of copies already made share one
 * RunState, which Reset replaces as a whole.
 */
#include "framework/LocalData.h"

#include "platform/device/Device.h"
#include "platform/json/ErrorText.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"

namespace Corvane {
namespace {

constexpr std::string_view BACKUP_INFIX = ".unreadable.";

}  // namespace

LocalData::RunState& LocalData::State() {
    static RunState state;
    return state;
}

LocalData::SaveObserver& LocalData::Observer() {
    static SaveObserver observer;
    return observer;
}

void LocalData::SetSaveObserver(SaveObserver observer) {
    Observer() = std::move(observer);
}

// The save observer lives outside RunState and stays set. The record of backups made is dropped,
// so the same unreadable entry can be copied again afterwards.
void LocalData::Reset() {
    State() = RunState();
}

const std::string& LocalData::Uid() {
    RunState& s = State();
    if (!s.uid) {
        std::string id = platform::Device::UniqueIdentifier();
        if (id == platform::Device::UNSUPPORTED_IDENTIFIER) {
            id = "unsupported";
        }
        // The tag must come out the same in every run on a device, or LoadWithId rejects what
        // earlier runs stored.
        s.uid = Security::Encrypt(id).substr(0, UID_LENGTH);
        platform::Log::Info("deviceUniqueIdentifier = " + id);
    }
    return *s.uid;
}

// The key depends on PREFIX and the class name alone; changing either leaves existing records
// unreachable under their old keys.
std::string LocalData::GetKey(std::string_view className) {
    std::string name(PREFIX);
    name += className;
    // Appended, not "D" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
    std::string key = "D";
    key += Security::GetMD5(name).substr(0, 15);
    return key;
}

void LocalData::SaveWithId(std::string_view key, std::string_view value) {
    std::string tagged(value);
    // The division comes first and rounds down: 10 characters give 10 / 3 * 2 = 6, and the stored
    // text is 15 long.
    tagged.insert(value.size() / 3 * 2, Uid());
    platform::KeyValueStore::Shared().SetString(key, tagged);
}

std::optional<std::string> LocalData::LoadWithId(std::string_view key) {
    std::optional<std::string> value = platform::KeyValueStore::Shared().GetString(key);
    // Such an entry holds no text besides a tag; turning it away also keeps the unsigned
    // subtraction below from wrapping.
    if (!value || value->size() <= static_cast<size_t>(UID_LENGTH)) {
        return std::nullopt;
    }
    // Taking off the tag length restores the length used when saving: (15 - 5) / 3 * 2 = 6 again.
    size_t at = (value->size() - UID_LENGTH) / 3 * 2;
    if (value->compare(at, UID_LENGTH, Uid()) != 0) {
        return std::nullopt;
    }
    value->erase(at, UID_LENGTH);
    return value;
}

// Errors are logged and not thrown, since Load calls this while handling the exception it then
// rethrows, and that one should reach the caller.
std::string LocalData::BackUpUnreadable(std::string_view key) {
    try {
        platform::KeyValueStore& store = platform::KeyValueStore::Shared();
        // Whatever the kind of the value (a blob or a number is as unreadable as bad text),
        // the copy is of the value as it is stored.
        std::optional<std::string> value = store.ValueLiteral(key);
        if (!value) {
            return {};
        }
        RunState& s = State();
        // Every Load() until the next save meets the same entry; one copy of it is enough.
        if (auto done = s.backedUp.find(key); done != s.backedUp.end() && done->second == *value) {
            return {};
        }
        std::string backupKey = std::string(key) + std::string(BACKUP_INFIX) +
                                std::to_string(platform::UtcClock::NowTicks());
        store.CopyEntry(key, backupKey);
        // Noted only after the copy succeeded, so a failed copy is tried again at the next load. A
        // different unreadable value under the same key gets its own backup.
        s.backedUp[std::string(key)] = *value;
        platform::Log::Warning("Unreadable save entry " + std::string(key) + " copied to " +
                               backupKey);
        return backupKey;
    } catch (const std::exception& e) {
        platform::Log::Error("Cannot back up unreadable save entry " + std::string(key) + ": " +
                             platform::ErrorText(e));
        return {};
    }
}

std::vector<std::string> LocalData::Backups(std::string_view key) {
    std::string prefix = std::string(key) + std::string(BACKUP_INFIX);
    return platform::KeyValueStore::Shared().KeysWithPrefix(prefix);
}

}  // namespace Corvane
