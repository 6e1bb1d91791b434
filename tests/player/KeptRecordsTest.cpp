// A record kept aside after a change of device identifier comes back once the identifier is
// back: only over a fresh record, only a copy that reads here and holds progress, the newest.
#include "player/KeptRecords.h"

#include <gtest/gtest.h>

#include "framework/StoreFixture.h"
#include "platform/device/Device.h"
#include "player/UserData.h"
#include "support/Records.h"

namespace {

class KeptRecordsTest : public StoreFixture {
protected:
    // A start on device `id`: the record as it loads there, saved again as the game does.
    static std::shared_ptr<UserData> StartOn(const std::string& id) {
        Restart();
        UserData::ResetCache();
        platform::Device::Override device({.uniqueIdentifier = id, .appVersion = {}});
        std::shared_ptr<UserData> record = UserData::Load();
        record->Save();
        return record;
    }
    static void SaveOn(const std::string& id, int32_t level, int64_t coins) {
        Restart();
        platform::Device::Override device({.uniqueIdentifier = id, .appVersion = {}});
        testsupport::Saved(level, coins).Save();
    }
    static std::shared_ptr<UserData> RestoreOn(const std::string& id, bool& restored) {
        Restart();
        UserData::ResetCache();
        platform::Device::Override device({.uniqueIdentifier = id, .appVersion = {}});
        restored = KeptRecords::RestoreIfFresh();
        return UserData::Load();
    }
};

TEST_F(KeptRecordsTest, TheIdentifierBackBringsTheRecordBack) {
    SaveOn("device-a", 17, 9000);
    // Another identifier: the record goes aside and a fresh one is played and saved.
    EXPECT_EQ(StartOn("device-b")->level, 0);
    bool restored = false;
    std::shared_ptr<UserData> back = RestoreOn("device-a", restored);
    EXPECT_TRUE(restored);
    EXPECT_EQ(back->level, 17);
    EXPECT_EQ(back->coin, 9000);
    // Both copies are still kept; the one made on device-b does not read here.
    std::vector<KeptRecords::Copy> copies = KeptRecords::List();
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_TRUE(copies[0].record);
    EXPECT_EQ(copies[0].record->level, 17);
    EXPECT_FALSE(copies[1].record);
    EXPECT_NE(copies[1].problem.find("another device"), std::string::npos);
    // Once restored the record is no longer fresh: a later start keeps it as it is.
    EXPECT_EQ(RestoreOn("device-a", restored)->level, 17);
    EXPECT_FALSE(restored);
}

TEST_F(KeptRecordsTest, ARecordWithProgressIsNeverReplaced) {
    SaveOn("device-a", 17, 9000);
    StartOn("device-b");
    SaveOn("device-a", 2, 300);
    bool restored = true;
    EXPECT_EQ(RestoreOn("device-a", restored)->level, 2);
    EXPECT_FALSE(restored);
}

TEST_F(KeptRecordsTest, TheNewestCopyWithProgressWinsAndFreshCopiesAreSkipped) {
    SaveOn("device-a", 5, 100);
    StartOn("device-b");  // level 5 kept aside
    SaveOn("device-a", 9, 200);
    StartOn("device-b");  // level 9 kept aside
    SaveOn("device-a", 0, 0);
    StartOn("device-b");  // a fresh record kept aside, the newest
    bool restored = false;
    EXPECT_EQ(RestoreOn("device-a", restored)->level, 9);
    EXPECT_TRUE(restored);
}

}  // namespace
