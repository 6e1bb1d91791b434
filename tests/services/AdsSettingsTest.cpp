/*
 * Checks how the ad settings are read from JSON: the shipped asset has to load, and a value of the
 * wrong type, form or range has to raise a DataError that names file, entry and field. The failing
 * cases start from the shipped data and spoil one value at a time, so the field named in the error
 * can only be the spoiled one.
 */
#include "services/AdsSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/json/DataError.h"

namespace {

using Json = platform::JsonAsset::Json;

// Returned by value, so a caller can alter its tree without touching the next case's.
Json Shipped() {
    return platform::JsonAsset::Load(std::filesystem::path(MA_ASSETS_DIR) / AdsSettings::ASSET_FILE)
        .Root();
}

TEST(AdsSettingsTest, TheShippedFileHasValuesOfTheRightForm) {
    AdsSettings s =
        AdsSettings::Load(std::filesystem::path(MA_ASSETS_DIR) / AdsSettings::ASSET_FILE);
    EXPECT_EQ(s.SDK_KEY.size(), 86u);
    EXPECT_EQ(s.REWARDED_AD_ID.size(), 16u);
    EXPECT_EQ(s.APP_OPEN_AD_UNIT_ID.size(), 38u);
    EXPECT_FALSE(s.localProvider.failEveryLoad);
    EXPECT_GT(s.localProvider.videoSeconds, 0.0f);
}

TEST(AdsSettingsTest, AValueOfTheWrongFormIsNamedByEntryAndField) {
    struct Case {
        std::string entry;
        std::string field;
        Json value;
    };
    const std::string key = Shipped()["sdk"]["SDK_KEY"].get<std::string>();
    // The first key is one character short. The second has its full 86 characters again but ends
    // in one that is not allowed, so length and alphabet are tested apart. In the same way the
    // second app-open id keeps its 38 characters and only has the slash one place too early.
    const std::vector<Case> cases = {
        {"sdk", "SDK_KEY", key.substr(1)},
        {"sdk", "SDK_KEY", key.substr(1) + "+"},
        {"sdk", "SDK_KEY", 12},
        {"sdk", "REWARDED_AD_ID", "EBE926A3CDB1D30F"},
        {"sdk", "REWARDED_AD_ID", "ebe926a3cdb1d30"},
        {"sdk", "REWARDED_AD_ID", "ebe926a3cdb1d30g"},
        {"sdk", "APP_OPEN_AD_UNIT_ID", "ca-app-pub-2079146338825663-0788800772"},
        {"sdk", "APP_OPEN_AD_UNIT_ID", "ca-app-pub-207914633882566/30788800772"},
        {"sdk", "APP_OPEN_AD_UNIT_ID", "ca-app-pub-2079146338825663/078880077"},
        {"sdk", "APP_OPEN_AD_UNIT_ID", "xx-app-pub-2079146338825663/0788800772"},
        {"localProvider", "loadSeconds", -1},
        {"localProvider", "loadSeconds", "1"},
        {"localProvider", "failFirstLoads", 1.5},
        {"localProvider", "failEveryLoad", 1},
        {"localProvider", "failErrorCode", ""},
        {"localProvider", "videoSeconds", 0},
    };
    for (const Case& c : cases) {
        Json root = Shipped();
        root[c.entry][c.field] = c.value;
        try {
            AdsSettings::Read(platform::JsonAsset("assets/ads.json", root));
            // Reached only when Read returns without throwing.
            ADD_FAILURE() << c.field << " = " << c.value.dump() << " was accepted";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.File(), "assets/ads.json");
            EXPECT_EQ(e.Entry(), c.entry) << e.what();
            EXPECT_EQ(e.Field(), c.field) << e.what();
            // Both spoiled keys drop the first character, so the search starts at index 1, where
            // they still match the real key.
            EXPECT_EQ(std::string(e.what()).find(key.substr(1, 40)), std::string::npos)
                << "the SDK key stays out of messages: " << e.what();
        }
    }
    Json missing = Shipped();
    missing["sdk"].erase("REWARDED_AD_ID");
    try {
        AdsSettings::Read(platform::JsonAsset("assets/ads.json", missing));
        ADD_FAILURE() << "a missing id was accepted";
    } catch (const platform::DataError& e) {
        EXPECT_EQ(e.Field(), "REWARDED_AD_ID");
    }
}

}  // namespace
