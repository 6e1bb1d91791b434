/*
 * Tests how stat rows from an asset and an optional encrypted override in the key-value store
 * become the melee and ranged tables that the game looks up by level. Most tests store an
 * override, deserialize a small asset and read the tables back through static lookups. A faulty
 * override is dropped as a whole with one logged error, whereas a faulty asset throws and leaves
 * the former tables installed. The later tests run the command-line tool against the same store,
 * checking its return codes, its messages and that the game reads what it wrote. The store and the
 * tables are shared state, so the fixture gives each test a fresh folder.
 */
#include "sheets/Deserializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/device/Device.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/ScratchFolder.h"
#include "sheets/Security.h"
#include "sheets/SheetsTool.h"

namespace {

// Serves both row types, which need the same three members. The plain numbers are wrapped in the
// encrypted types here, so tests can state values openly.
template <class Row>
Row MakeRow(int32_t level, int64_t hp, int32_t damage) {
    Row row;
    row.level = level;
    row.hp = Tabulix::EncryptedLong(hp);
    row.damage = Tabulix::EncryptedInt(damage);
    return row;
}

// A small asset: levels given in descending order on purpose.
SerializableSet SmallAsset() {
    SerializableSet set;
    // Level 2 is at index 0, so a lookup by position would return hp 400 for level 0 instead of
    // 100.
    set.MeleeDatas = std::vector<MeleeDataSheet>{MakeRow<MeleeDataSheet>(2, 400, 40),
                                                 MakeRow<MeleeDataSheet>(1, 200, 20),
                                                 MakeRow<MeleeDataSheet>(0, 100, 10)};
    set.RangedDatas = std::vector<RangedDataSheet>{MakeRow<RangedDataSheet>(1, 120, 32),
                                                   MakeRow<RangedDataSheet>(0, 60, 16)};
    return set;
}

class DeserializerTest : public ::testing::Test {
protected:
    // The folder is switched before the shared store is closed, so that the next use opens a store
    // in this test's own folder and finds no entry from an earlier test.
    DeserializerTest() {
        platform::Device::SetDataFolder(folder_.Path());
        platform::KeyValueStore::CloseShared();
    }
    // A destructor body runs before the members are destroyed, so the store is closed while its
    // folder still exists.
    ~DeserializerTest() override { platform::KeyValueStore::CloseShared(); }

    static platform::KeyValueStore& Store() { return platform::KeyValueStore::Shared(); }
    // Stores the text as the game expects it, encrypted and under the key of the app version in
    // force at the time of the call.
    static void StoreOverride(const std::string& plainJson) {
        Store().SetString(Deserializer::OverrideKey(), Tabulix::Security::Encrypt(plainJson));
    }
    // The cast turns the encrypted value back into a plain number. A level without a row makes Get
    // throw std::out_of_range.
    static int64_t MeleeHp(int level) {
        return static_cast<int64_t>(MeleeDataSheet::Get(level).hp);
    }
    static int64_t RangedHp(int level) {
        return static_cast<int64_t>(RangedDataSheet::Get(level).hp);
    }
    // Both tables exactly as the small asset gives them.
    static void ExpectAssetRows() {
        EXPECT_EQ(MeleeDataSheet::GetDictionary()->size(), 3u);
        EXPECT_EQ(MeleeHp(0), 100);
        EXPECT_EQ(MeleeHp(2), 400);
        EXPECT_EQ(static_cast<int32_t>(MeleeDataSheet::Get(2).damage), 40);
        EXPECT_EQ(RangedDataSheet::GetDictionary()->size(), 2u);
        EXPECT_EQ(RangedHp(1), 120);
    }

    ScratchFolder folder_;
};

TEST_F(DeserializerTest, WithoutOverrideTheAssetRowsAreFoundByLevel) {
    platform::LogCapture log;
    Deserializer::Deserialize(SmallAsset());
    ExpectAssetRows();
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    // The asset has levels 0 to 2, so 3 is the first level without a row.
    EXPECT_THROW(MeleeDataSheet::Get(3), std::out_of_range);
}

// Rows are merged by level: 1 and 0 come from the override and 2 from the asset. A null table
// counts as not given, and an unknown key such as "note" is ignored.
TEST_F(DeserializerTest, OverrideWithOnlyMeleeRowsKeepsTheAssetsRangedRows) {
    StoreOverride(
        R"({"MeleeDatas":[{"level":1,"hp":999,"damage":9},{"level":0,"hp":5,"damage":0}],"RangedDatas":null,"note":"ignored"})");
    Deserializer::Deserialize(SmallAsset());
    EXPECT_EQ(MeleeHp(1), 999);
    // Zero damage is allowed, although hp must be at least 1.
    EXPECT_EQ(static_cast<int32_t>(MeleeDataSheet::Get(0).damage), 0);
    // The level the override leaves out keeps the asset's row: every level stays playable.
    EXPECT_EQ(MeleeDataSheet::GetDictionary()->size(), 3u);
    EXPECT_EQ(MeleeHp(2), 400);
    EXPECT_EQ(RangedHp(1), 120);
}

// A named faulty entry. The stored value is a function, so encryption runs inside the test and not
// while the test list is being set up.
struct BadOverride {
    const char* name;
    std::function<std::string()> storedValue;
};

class BadOverrideTest : public DeserializerTest,
                        public ::testing::WithParamInterface<BadOverride> {};

// Checks that an override is taken completely or not at all: whatever the fault, one error is
// logged and both tables equal the asset.
TEST_P(BadOverrideTest, LogsOneErrorAndUsesTheAsset) {
    // Written directly and not through StoreOverride, because some cases are not valid encrypted
    // text to begin with.
    Store().SetString(Deserializer::OverrideKey(), GetParam().storedValue());
    platform::LogCapture log;
    Deserializer::Deserialize(SmallAsset());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    ExpectAssetRows();
}

// The cases fail at successive stages: decoding, decryption, parsing, field types and value rules.
// PartialBlock is valid Base64 but yields 5 bytes, not a multiple of the 16-byte block.
// LevelTheAssetLacks uses 3 where the asset ends at 2, and 1e400 is beyond the range of a double.
// The lambda at the end turns each case name into a test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadOverrideTest,
    ::testing::Values(
        BadOverride{"NotBase64", [] { return std::string("this is not base64!"); }},
        BadOverride{"PartialBlock", [] { return std::string("aGVsbG8="); }},
        BadOverride{"NotJson", [] { return Tabulix::Security::Encrypt("{\"MeleeDatas\": ["); }},
        BadOverride{"RowWithoutHp",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":0,"damage":1}]})");
                    }},
        BadOverride{"HpAsText",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":0,"hp":"5","damage":1}]})");
                    }},
        // Each rule the game holds the asset to holds for the override, and a fault in one
        // table leaves the other table's override rows out too.
        BadOverride{"ZeroHp",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":0,"hp":0,"damage":1}]})");
                    }},
        BadOverride{"NegativeDamage",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":0,"hp":5,"damage":1}],)"
                            R"("RangedDatas":[{"level":1,"hp":5,"damage":-1}]})");
                    }},
        BadOverride{"LevelTheAssetLacks",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":3,"hp":5,"damage":1}]})");
                    }},
        BadOverride{"HugeNumber",
                    [] {
                        return Tabulix::Security::Encrypt(
                            R"({"MeleeDatas":[{"level":0,"hp":1e400,"damage":1}]})");
                    }},
        BadOverride{"Empty", [] { return std::string(); }},
        // A repeated level makes the override unreadable as a whole, ranged rows included.
        BadOverride{
            "DuplicateLevel",
            [] {
                return Tabulix::Security::Encrypt(
                    R"({"MeleeDatas":[{"level":0,"hp":1,"damage":1}],)"
                    R"("RangedDatas":[{"level":0,"hp":1,"damage":1},{"level":0,"hp":2,"damage":2}]})");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeserializerTest, AnOverrideOfAnOlderVersionIsNotRead) {
    {
        // The version applies only inside this block, where the entry is stored and read back as
        // hp 5. After the block the real version is in force again.
        platform::Device::Override old({.uniqueIdentifier = {}, .appVersion = "0.0.9"});
        StoreOverride(R"({"MeleeDatas":[{"level":0,"hp":5,"damage":1}]})");
        Deserializer::Deserialize(SmallAsset());
        EXPECT_EQ(MeleeHp(0), 5);
    }
    EXPECT_NE(Deserializer::OverrideKey(), Tabulix::Security::Encrypt("SerializableSet0.0.9"));
    // The key is the encrypted type name plus the version. This works for lookups only because
    // encrypting the same text gives the same result each time.
    EXPECT_EQ(Deserializer::OverrideKey(),
              Tabulix::Security::Encrypt("SerializableSet" + platform::Device::AppVersion()));
    // The entry is still in the store, but under the older version's key, so this load does not
    // find it.
    Deserializer::Deserialize(SmallAsset());
    ExpectAssetRows();
}

TEST_F(DeserializerTest, RepeatedLevelsInTheAssetEndTheLoad) {
    Deserializer::Deserialize(SmallAsset());
    // These handles are compared later to show that the same tables are installed, not merely
    // equal ones.
    auto melee = MeleeDataSheet::GetDictionary();
    auto ranged = RangedDataSheet::GetDictionary();

    SerializableSet meleeTwice = SmallAsset();
    meleeTwice.MeleeDatas->push_back(MakeRow<MeleeDataSheet>(1, 1, 1));
    // The ranged table is made valid but different. The melee fault must keep it out too, so
    // neither table may be installed before both have been checked.
    meleeTwice.RangedDatas->pop_back();
    EXPECT_THROW(Deserializer::Deserialize(meleeTwice), std::invalid_argument);
    EXPECT_EQ(MeleeDataSheet::GetDictionary(), melee);
    EXPECT_EQ(RangedDataSheet::GetDictionary(), ranged);

    SerializableSet rangedTwice = SmallAsset();
    // The same check the other way round: a valid, shortened melee table must not be installed
    // when the ranged one repeats a level.
    rangedTwice.MeleeDatas->pop_back();
    rangedTwice.RangedDatas->push_back(MakeRow<RangedDataSheet>(0, 1, 1));
    EXPECT_THROW(Deserializer::Deserialize(rangedTwice), std::invalid_argument);
    EXPECT_EQ(MeleeDataSheet::GetDictionary(), melee);
    EXPECT_EQ(RangedDataSheet::GetDictionary(), ranged);
}

TEST_F(DeserializerTest, EachLoadInstallsNewTables) {
    Deserializer::Deserialize(SmallAsset());
    auto before = MeleeDataSheet::GetDictionary();
    Deserializer::Deserialize(SmallAsset());
    // A load builds a new table and does not edit the current one, so code that still holds the
    // earlier table sees no change.
    EXPECT_NE(MeleeDataSheet::GetDictionary(), before);
    EXPECT_EQ(before->size(), 3u);  // the old table is left as it was
    ExpectAssetRows();
}

TEST_F(DeserializerTest, ToolStoresAnOverrideTheGameReadsAndShowsIt) {
    auto file = folder_.Path() / "override.json";
    std::ofstream(file) << R"({"RangedDatas": [{"level": 0, "hp": 7777, "damage": 66}]})";
    std::ostringstream out, err;
    // Tool and game have to agree on key, encryption and format; this writes with the one and
    // reads with the other below.
    ASSERT_EQ(SheetsTool::WriteOverride(file.string(), out, err), 0) << err.str();
    EXPECT_TRUE(err.str().empty());

    Deserializer::Deserialize(SmallAsset());
    EXPECT_EQ(RangedHp(0), 7777);
    EXPECT_EQ(MeleeHp(0), 100);

    // Show works on the shipped asset and not on the small one, hence 14 rows in each table. The
    // 7777 shows that the stored override is included in the listing.
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    std::ostringstream shown;
    ASSERT_EQ(SheetsTool::Show(shown, err), 0) << err.str();
    EXPECT_NE(shown.str().find("override entry: present"), std::string::npos);
    EXPECT_NE(shown.str().find("ranged (14 rows)"), std::string::npos);
    EXPECT_NE(shown.str().find("melee (14 rows)"), std::string::npos);
    EXPECT_NE(shown.str().find("7777"), std::string::npos);
}

// The tool reports the place of a fault in detail, while the game only logs an error and falls
// back. Each message must contain the file path and the expected text; for 1e400 only the part up
// to the field name is fixed.
TEST_F(DeserializerTest, ToolRejectsABadOverrideWithOneMessage) {
    struct Case {
        const char* json;
        const char* message;
    };
    auto file = folder_.Path() / "override.json";
    for (
        Case c : {
            Case{R"({"MeleeDatas": [{"level": 0, "hp": 1.5, "damage": 1}]})",
                 R"(: entry MeleeDatas[0]: field "hp": must be an integer, found 1.5)"},
            Case{
                R"({"MeleeDatas": [{"level": 0, "hp": 1, "damage": 1}, {"level": 0, "hp": 1, "damage": 1}]})",
                R"(: entry MeleeDatas[1]: field "level": level 0 is also given by MeleeDatas[0])"},
            Case{R"({"RangedDatas": {}})", R"(: field "RangedDatas": must be an array)"},
            Case{R"({"MeleeDatas": [{"level": 0, "hp": 0, "damage": 1}]})",
                 R"(: entry MeleeDatas[0]: field "hp": 0 is outside 1..)"},
            Case{R"({"RangedDatas": [{"level": 1, "hp": 5, "damage": -3}]})",
                 R"(: entry RangedDatas[0]: field "damage": -3 is outside 0..)"},
            Case{R"({"MeleeDatas": [{"level": 14, "hp": 5, "damage": 1}]})",
                 R"(: entry MeleeDatas[0]: field "level": 14 is outside 0..13)"},
            Case{R"({"MeleeDatas": [{"level": 0, "hp": 1e400, "damage": 1}]})",
                 R"(: entry MeleeDatas[0]: field "hp": )"},
            Case{R"([1])", R"(must be one object)"},
            Case{R"({"MeleeDatas": [)", R"(: not valid JSON)"},
        }) {
        // Opening the file again empties it, so no text of the former case remains, and the
        // temporary stream closes before the tool reads it.
        std::ofstream(file) << c.json;
        std::ostringstream out, err;
        EXPECT_EQ(SheetsTool::WriteOverride(file.string(), out, err), 1) << c.json;
        EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        const std::string message = err.str();
        // One newline means one line of output, so a fault must not set off follow-up messages.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        // A refused file leaves the store untouched. This is checked after each case, since one
        // stored entry would also affect the cases that follow.
        EXPECT_FALSE(Store().HasKey(Deserializer::OverrideKey()));
    }
    // A file that cannot be opened gives the same return code as one with bad contents, so only
    // the message tells them apart.
    std::ostringstream out, err;
    EXPECT_EQ(SheetsTool::WriteOverride((folder_.Path() / "missing.json").string(), out, err), 1);
    EXPECT_NE(err.str().find("cannot open the file"), std::string::npos);
}

TEST_F(DeserializerTest, ClearOverrideRemovesItAndTheGameTakesTheAssetRowsAgain) {
    StoreOverride(R"({"MeleeDatas":[{"level":0,"hp":5,"damage":1}]})");
    std::ostringstream out, err;
    ASSERT_EQ(SheetsTool::ClearOverride(out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Removed the stat-sheet override"), std::string::npos);
    // The entry itself must be gone, not just emptied, because an entry that cannot be read would
    // be logged as an error at the next load.
    EXPECT_FALSE(Store().HasKey(Deserializer::OverrideKey()));
    Deserializer::Deserialize(SmallAsset());
    ExpectAssetRows();
    // Nothing to remove is no failure.
    std::ostringstream again;
    EXPECT_EQ(SheetsTool::ClearOverride(again, err), 0);
    EXPECT_NE(again.str().find("No stat-sheet override"), std::string::npos);
}

}  // namespace
