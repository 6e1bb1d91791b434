/*
 * Translates switches between bool and the shared store's integers, so a negative entry reads as
 * off.
 */
#include "player/SettingData.h"

#include "platform/store/KeyValueStore.h"

bool SettingData::GetBool(std::string_view key, bool defaultValue) {
    return platform::KeyValueStore::Shared().GetInt(key, defaultValue ? 1 : 0) > 0;
}

void SettingData::SetBool(std::string_view key, bool value) {
    platform::KeyValueStore::Shared().SetInt(key, value ? 1 : 0);
}
