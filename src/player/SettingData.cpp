#include "player/SettingData.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreError.h"

bool SettingData::GetBool(std::string_view key, bool defaultValue) {
    return platform::KeyValueStore::Shared().GetInt(key, defaultValue ? 1 : 0) > 0;
}

void SettingData::SetBool(std::string_view key, bool value) {
    // A store that cannot write keeps the value pending and reads it back, as for the record.
    try {
        platform::KeyValueStore::Shared().SetInt(key, value ? 1 : 0);
    } catch (const platform::StoreError& e) {
        platform::Log::Error("Save of " + std::string(key) +
                             " failed, kept in memory: " + e.what());
    }
}
