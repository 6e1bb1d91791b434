/*
 * Checks how records are saved on the device and read back. A record becomes JSON, is encrypted to
 * Base64 text, gets a five-character device tag inserted two thirds of the way in, and is stored
 * under a key derived from its class name. Loading undoes these steps in reverse. An entry that
 * can't be read yields a new record, but is first copied to a backup key that carries the clock's
 * ticks. Two layers of memory sit above the store, so tests that must read the stored entry call
 * Restart(), and ResetCache() where the record's own cache matters.
 */
#include "framework/LocalData.h"

#include <gtest/gtest.h>

#include "StoreFixture.h"
#include "framework/BaseData.h"
#include "framework/Security.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/time/UtcClock.h"

namespace {

// The defaults 0 and "new" are how the tests recognise a record that was newly made and not
// loaded.
struct TestRecord : Corvane::BaseData<TestRecord> {
    static constexpr std::string_view CLASS_NAME = "TestRecord";
    int32_t score = 0;
    std::string name = "new";
};

void to_json(nlohmann::ordered_json& j, const TestRecord& r) {
    // The ordered JSON type keeps insertion order, which lets a test compare the decrypted text
    // exactly.
    j = nlohmann::ordered_json{{"score", r.score}, {"name", r.name}};
}

void from_json(const nlohmann::ordered_json& j, TestRecord& r) {
    j.at("score").get_to(r.score);
    j.at("name").get_to(r.name);
}

// What a device with this tag would store for `value`.
std::string Retag(const std::string& value, const std::string& tag) {
    std::string stored = value;
    // The division comes first and drops the remainder: 24 characters give index 16, and 8 give 4.
    stored.insert(value.size() / 3 * 2, tag);
    return stored;
}

class LocalDataTest : public StoreFixture {
protected:
    std::string Key() const { return Corvane::LocalData::GetKey(TestRecord::CLASS_NAME); }

    // What a device with this identifier would store for `text`.
};

TEST_F(LocalDataTest, KeyIsDPlusFifteenDigitsOfTheMd5) {
    std::string key = Corvane::LocalData::GetKey("UserData");
    // The class name is prefixed before hashing, and "D" plus 15 digits gives 16 characters. A
    // change to any of this would leave existing saves under keys that are no longer looked up.
    EXPECT_EQ(key, "D" + Corvane::Security::GetMD5("CorvaneUserData").substr(0, 15));
    EXPECT_EQ(key.size(), 16u);
}

TEST_F(LocalDataTest, TagGoesInAtTwoThirdsAndComesOutAgain) {
    std::string value(24, 'A');  // the Base64 text of one block
    Corvane::LocalData::SaveWithId("k", value);
    std::string stored = *Store().GetString("k");
    ASSERT_EQ(stored.size(), 29u);
    EXPECT_EQ(stored.substr(16, 5), Corvane::LocalData::Uid());
    EXPECT_EQ(stored.substr(0, 16), value.substr(0, 16));
    EXPECT_EQ(Corvane::LocalData::LoadWithId("k"), value);
    // Uneven lengths: the reading index ((n - 5) / 3) * 2 still finds the tag.
    for (size_t n : {1u, 2u, 3u, 44u, 45u, 46u, 100u}) {
        std::string v(n, 'q');
        Corvane::LocalData::SaveWithId("k", v);
        EXPECT_EQ(Corvane::LocalData::LoadWithId("k"), v) << n;
    }
}

TEST_F(LocalDataTest, ShortOrForeignValuesLoadAsNone) {
    // Five characters are the length of the tag alone, with no value around it.
    Store().SetString("five", "ABCDE");
    EXPECT_EQ(Corvane::LocalData::LoadWithId("five"), std::nullopt);
    Store().SetString("foreign", Retag(std::string(24, 'A'), "zzzzz"));
    EXPECT_EQ(Corvane::LocalData::LoadWithId("foreign"), std::nullopt);
    EXPECT_EQ(Corvane::LocalData::LoadWithId("absent"), std::nullopt);
}

TEST_F(LocalDataTest, DeviceTagComesFromTheIdentifierOrFromUnsupported) {
    platform::LogCapture log;
    {
        // The identifier "n/a" counts as having none, and the fixed word "unsupported" is used to
        // make the tag.
        platform::Device::Override device({.uniqueIdentifier = "n/a", .appVersion = {}});
        Restart();
        EXPECT_EQ(Corvane::LocalData::Uid(),
                  Corvane::Security::Encrypt("unsupported").substr(0, 5));
    }
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Information, "deviceUniqueIdentifier = unsupported"));
    // The first override ended with its block, so the two never overlap. Restart() again comes
    // between the override and the reading of Uid().
    platform::Device::Override device({.uniqueIdentifier = "abc123", .appVersion = {}});
    Restart();
    EXPECT_EQ(Corvane::LocalData::Uid(), Corvane::Security::Encrypt("abc123").substr(0, 5));
}

TEST_F(LocalDataTest, SavedRecordIsEncryptedTaggedAndReadBackInALaterRun) {
    TestRecord record;
    record.score = 42;
    record.name = "ana";
    Corvane::LocalData::Save(record);
    std::string stored = *Store().GetString(Key());
    EXPECT_EQ(stored.find("ana"), std::string::npos);
    // LoadWithId only takes the tag out; the text it returns is still encrypted.
    std::string untagged = *Corvane::LocalData::LoadWithId(Key());
    EXPECT_EQ(Corvane::Security::Decrypt(untagged), R"({"score":42,"name":"ana"})");

    Restart();
    auto loaded = Corvane::LocalData::Load<TestRecord>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->score, 42);
    EXPECT_EQ(loaded->name, "ana");
}

TEST_F(LocalDataTest, LaterLoadsComeFromThePlainBytesNotTheStore) {
    TestRecord record;
    record.score = 1;
    Corvane::LocalData::Save(record);
    // Change the entry behind the cache's back: this run keeps reading what it saved.
    Store().SetString(Key(), "garbage that cannot decrypt");
    auto loaded = Corvane::LocalData::Load<TestRecord>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->score, 1);
}

TEST_F(LocalDataTest, TwoLoadsGiveTwoObjectsAndTheLastIsTheCache) {
    // The cache belongs to the class and outlives a test, so it is cleared here and again at the
    // end.
    TestRecord::ResetCache();
    auto first = TestRecord::Load();
    first->score = 5;
    first->Save();
    auto a = TestRecord::Load();
    auto b = TestRecord::Load();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->score, 5);
    EXPECT_EQ(b->score, 5);
    // Each load makes a new object and puts it in the cache, so a stays usable but is no longer
    // the cached one.
    EXPECT_EQ(TestRecord::Cache().get(), b.get());
    // A record held by value is copied into the cache when saved.
    TestRecord loose;
    loose.score = 8;
    loose.Save();
    EXPECT_EQ(TestRecord::Cache()->score, 8);
    TestRecord::ResetCache();
}

// The stored value as another device, or a damaged store, would leave it.
struct UnreadableCase {
    // Also becomes the suffix of the test name, so it may hold only letters, digits and
    // underscores and must be unique.
    const char* name;
    // Receives the good value without its tag and returns the whole text to store, with whatever
    // tag the case needs.
    std::function<std::string(const std::string& goodValue)> make;
    size_t errors;  // logged by Load; a foreign tag is no error, just "none"
};

class UnreadableEntryTest : public LocalDataTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

// Each case replaces a good entry with a bad one, loads it as a later run would, and follows the
// backup through a second load and a new save.
TEST_P(UnreadableEntryTest, StartsANewRecordButKeepsACopyOfTheOldEntry) {
    TestRecord record;
    record.score = 77;
    record.name = "old progress";
    Corvane::LocalData::Save(record);
    std::string good = *Corvane::LocalData::LoadWithId(Key());
    std::string bad = GetParam().make(good);
    Store().SetString(Key(), bad);
    Restart();
    // Without this the record class could still hold the object saved above.
    TestRecord::ResetCache();

    platform::LogCapture log;
    // A fixed clock makes the backup key predictable, since its last part is this tick count.
    platform::UtcClock::Manual clock(638'000'000'000'000'000);
    auto loaded = TestRecord::Load();
    EXPECT_EQ(loaded->score, 0);
    EXPECT_EQ(loaded->name, "new");
    EXPECT_EQ(log.Count(platform::LogLevel::Error), GetParam().errors);

    std::string backupKey = Key() + ".unreadable.638000000000000000";
    EXPECT_EQ(Corvane::LocalData::Backups(Key()), std::vector<std::string>{backupKey});
    EXPECT_EQ(Store().GetString(backupKey), bad);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Unreadable save entry " + Key() + " copied to " + backupKey));

    // Loading again before any save makes no second copy.
    clock.AdvanceSeconds(5);
    TestRecord::Load();
    EXPECT_EQ(Corvane::LocalData::Backups(Key()).size(), 1u);

    // The next save replaces the entry, as before, but the copy stays.
    loaded->score = 1;
    loaded->Save();
    Restart();
    // The new entry reads back normally while the backup still holds the old bad text.
    EXPECT_EQ(Corvane::LocalData::Load<TestRecord>()->score, 1);
    EXPECT_EQ(Store().GetString(backupKey), bad);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnreadableEntryTest,
    ::testing::Values(
        UnreadableCase{"OtherDevice", [](const std::string& good) { return Retag(good, "zzzzz"); },
                       0},
        UnreadableCase{"FiveCharacters", [](const std::string&) { return std::string("ABCDE"); },
                       0},
        UnreadableCase{"BadBase64",
                       [](const std::string& good) {
                           // The length and this device's tag are right, so the entry passes the
                           // tag check and fails only when the Base64 is decoded.
                           return Retag(good.substr(0, good.size() - 1) + "!",
                                        Corvane::LocalData::Uid());
                       },
                       1},
        UnreadableCase{
            "PartialBlock",
            [](const std::string&) { return Retag("aGVsbG8=", Corvane::LocalData::Uid()); }, 1},
        UnreadableCase{"BadJson",
                       [](const std::string&) {
                           // Decrypts without trouble to JSON that breaks off, so the failure
                           // comes from the parser.
                           return Retag(Corvane::Security::Encrypt("{\"score\":"),
                                        Corvane::LocalData::Uid());
                       },
                       1}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of another kind than text (a damaged or hand-edited store) is as unreadable as bad
// text, and is kept aside as it is.
class NonTextEntryTest : public LocalDataTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NonTextEntryTest, IsKeptAsideWithTheWarning) {
    TestRecord record;
    record.score = 77;
    Corvane::LocalData::Save(record);
    // The shared store is closed before a second connection opens its file, and the block ends
    // that connection before Restart().
    platform::KeyValueStore::CloseShared();
    {
        platform::SqliteDatabase db(folder_.Path() / platform::KeyValueStore::FILE_NAME,
                                    std::chrono::milliseconds(0));
        // The parameter goes in unquoted as an SQL literal, so X'00FF10' is stored as a blob and
        // 12345 as a number, not as text.
        db.Exec(std::string("UPDATE entries SET value = ") + GetParam() + " WHERE key = '" + Key() +
                "'");
    }
    Restart();
    TestRecord::ResetCache();
    // Makes sure the database kept the value's kind; if it had turned it into text, the test would
    // prove nothing.
    ASSERT_EQ(Store().ValueLiteral(Key()), GetParam());

    platform::LogCapture log;
    platform::UtcClock::Manual clock(638'000'000'000'000'000);
    EXPECT_EQ(TestRecord::Load()->score, 0);
    std::string backupKey = Key() + ".unreadable.638000000000000000";
    EXPECT_EQ(Corvane::LocalData::Backups(Key()), std::vector<std::string>{backupKey});
    EXPECT_EQ(Store().ValueLiteral(backupKey), GetParam());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Unreadable save entry " + Key() + " copied to " + backupKey));
    TestRecord::ResetCache();
}

// Names are built from the index because the literals contain quotes and dots, which test names
// can't hold.
INSTANTIATE_TEST_SUITE_P(Kinds, NonTextEntryTest,
                         ::testing::Values("X'00FF10'", "12345", "2.5", "NULL"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LocalDataTest, ASaveFromAnotherDeviceLoadsAsANewRecord) {
    {
        platform::Device::Override other({.uniqueIdentifier = "other-phone", .appVersion = {}});
        Restart();
        TestRecord record;
        record.score = 900;
        Corvane::LocalData::Save(record);
    }
    // The other device's identifier ended with the block, so this run has its own tag again.
    Restart();
    // This loader returns null for an entry it can't use; making a default record is left to
    // TestRecord::Load().
    EXPECT_EQ(Corvane::LocalData::Load<TestRecord>(), nullptr);
}

}  // namespace
