#pragma once

#include <filesystem>
#include <string>

#include "platform/ads/LocalAdSettings.h"
#include "platform/json/JsonAsset.h"

// The installation's ad configuration (assets/ads.json): the SDK's account key, the two ad
// units, and the local provider's timings. Checked for form when read.
struct AdsSettings {
    static constexpr const char* ASSET_FILE = "ads.json";
    static constexpr size_t SDK_KEY_LENGTH = 86;
    static constexpr size_t REWARDED_AD_ID_LENGTH = 16;
    static constexpr size_t APP_OPEN_AD_UNIT_ID_LENGTH = 38;

    std::string SDK_KEY;
    std::string REWARDED_AD_ID;
    std::string APP_OPEN_AD_UNIT_ID;
    platform::LocalAdSettings localProvider;

    // platform::DataError names the file, the entry and the field of the first fault. The
    // message never quotes the SDK key.
    static AdsSettings Load(const std::filesystem::path& file);
    static AdsSettings Read(const platform::JsonAsset& asset);
};
