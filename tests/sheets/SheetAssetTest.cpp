/*
 * Ties the shipped sheet asset to the code that generates it. The first tests compare the asset
 * with freshly generated rows, with the masked form of a value and with the balance rules. The
 * fixture then works from the other side: it spoils one thing at a time in good JSON, writes that
 * to a scratch file and checks the text of the error that loading raises.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/device/Device.h"
#include "platform/json/DataError.h"
#include "platform/json/JsonAsset.h"
#include "platform/store/ScratchFolder.h"
#include "sheets/SerializableSet.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(SheetAsset, ShippedAssetIsTheGeneratedBalance) {
    auto shipped =
        platform::JsonAsset::Load(platform::Device::AssetsFolder() / SerializableSet::ASSET_FILE);
    EXPECT_EQ(shipped.Root(), SerializableSet::Generate().ToAssetJson())
        << "regenerate with ma_make_sheets_asset (see tests/sheets/CMakeLists.txt)";
}

TEST(SheetAsset, HoldsMaskedValuesOnly) {
    SerializableSet set = SerializableSet::LoadAsset();
    Json asset = set.ToAssetJson();
    const MeleeDataSheet& row = set.MeleeDatas->at(0);
    EXPECT_EQ(asset["MeleeDatas"][0]["hp"]["encryptedValue"], row.hp.EncryptedValue());
    EXPECT_NE(asset["MeleeDatas"][0]["hp"]["encryptedValue"], static_cast<int64_t>(row.hp));
}

// Merging two units of level L into one of level L+1 should keep about the same strength;
// ranged units are frailer and hit harder than melee units of their level.
TEST(SheetAsset, BalanceDoublesPerLevelAndSetsTheKindsApart) {
    SerializableSet set = SerializableSet::LoadAsset();
    ASSERT_EQ(set.MeleeDatas->size(), 14u);
    ASSERT_EQ(set.RangedDatas->size(), 14u);
    for (int level = 0; level < 14; ++level) {
        const auto& melee = set.MeleeDatas->at(static_cast<size_t>(level));
        const auto& ranged = set.RangedDatas->at(static_cast<size_t>(level));
        // Row index and level must be the same number, because the growth check finds the previous
        // level by index.
        ASSERT_EQ(melee.level, level);
        ASSERT_EQ(ranged.level, level);
        EXPECT_LT(static_cast<int64_t>(ranged.hp), static_cast<int64_t>(melee.hp)) << level;
        EXPECT_GT(static_cast<int32_t>(ranged.damage), static_cast<int32_t>(melee.damage)) << level;
        if (level > 0) {
            const auto& previous = set.MeleeDatas->at(static_cast<size_t>(level - 1));
            // The inner cast gives the plain number and the outer one avoids integer division,
            // where 1950 / 1000 would be 1. The check below accepts 1.90 to 2.00 per level.
            double hpGrowth = static_cast<double>(static_cast<int64_t>(melee.hp)) /
                              static_cast<double>(static_cast<int64_t>(previous.hp));
            double damageGrowth = static_cast<double>(static_cast<int32_t>(melee.damage)) /
                                  static_cast<double>(static_cast<int32_t>(previous.damage));
            EXPECT_NEAR(hpGrowth, 1.95, 0.05) << level;
            EXPECT_NEAR(damageGrowth, 1.95, 0.1) << level;
        }
    }
}

class SheetAssetErrors : public ::testing::Test {
protected:
    std::string ErrorOf(const Json& asset) {
        auto file = folder_.Path() / "sheets.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(file) << asset.dump();
        try {
            SerializableSet::LoadAsset(file);
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.File(), file.string());
            // Cutting off the path keeps the expected texts independent of the scratch folder; it
            // relies on the message starting with the path.
            return std::string(e.what()).substr(file.string().size());
        }
        return "no error";
    }
    ScratchFolder folder_;
};

TEST_F(SheetAssetErrors, NameTheEntryAndTheField) {
    Json good = SerializableSet::Generate().ToAssetJson();
    EXPECT_EQ(ErrorOf(good), "no error");

    Json noRanged = good;
    noRanged.erase("RangedDatas");
    EXPECT_EQ(ErrorOf(noRanged), R"(: field "RangedDatas": is missing)");

    Json plainHp = good;
    plainHp["MeleeDatas"][3]["hp"] = 1500;
    EXPECT_EQ(ErrorOf(plainHp), R"(: entry MeleeDatas[3]: field "hp": must be an object)");

    Json bigDamage = good;
    // 2^40 is too large for 32 bits, and the range is checked on the masked number as it stands in
    // the file.
    bigDamage["RangedDatas"][2]["damage"]["encryptedValue"] = int64_t{1} << 40;
    EXPECT_EQ(
        ErrorOf(bigDamage),
        R"(: entry RangedDatas[2].damage: field "encryptedValue": 1099511627776 is outside -2147483648..2147483647)");

    Json twice = good;
    // Level 5 now has no row either, but the repeated level 4 is what gets reported, at the later
    // of the two rows.
    twice["MeleeDatas"][5]["level"] = 4;
    EXPECT_EQ(ErrorOf(twice),
              R"(: entry MeleeDatas[5]: field "level": level 4 is also given by MeleeDatas[4])");

    Json zeroHp = good;
    // The zero is masked first because the rule applies to the plain value; a bare 0 here would be
    // read as a masked number.
    zeroHp["MeleeDatas"][2]["hp"]["encryptedValue"] = Tabulix::EncryptedLong(0).EncryptedValue();
    EXPECT_EQ(ErrorOf(zeroHp),
              R"(: entry MeleeDatas[2]: field "hp": hit points must be positive, found 0)");

    Json negativeDamage = good;
    negativeDamage["RangedDatas"][1]["damage"]["encryptedValue"] =
        Tabulix::EncryptedInt(-7).EncryptedValue();
    EXPECT_EQ(ErrorOf(negativeDamage),
              R"(: entry RangedDatas[1]: field "damage": damage must not be negative, found -7)");

    Json gap = good;
    // There are still 14 rows with 14 different levels, so only the check for gaps can object.
    gap["RangedDatas"][13]["level"] = 20;
    EXPECT_EQ(ErrorOf(gap), R"(: entry RangedDatas: field "level": no row for level 13)");
}

}  // namespace
