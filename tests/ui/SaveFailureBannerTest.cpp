// A save that fails in play (the disk is full) is told to the player, the game plays on with
// the record in memory, and the banner goes once a write succeeds: with the next change, or
// at the timed retry.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "HudFixture.h"
#include "framework/JsonWrapper.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PowerCutVfs.h"
#include "platform/ui/Text.h"
#include "ui/SaveFailureBanner.h"

namespace {

// The store on a disk that can be made to fail; made before the game scene and gone after it.
struct FailingDisk {
    FailingDisk() {
        platform::KeyValueStore::CloseShared();
        platform::KeyValueStore::OpenOptions options;
        options.vfs = platform::PowerCutVfs::NAME;
        platform::KeyValueStore::UseForShared(options);
    }
    ~FailingDisk() {
        platform::KeyValueStore::CloseShared();
        platform::KeyValueStore::UseForShared({});
    }
    platform::PowerCutVfs vfs;
};

class SaveFailureBannerTest : public FailingDisk, public HudFixture {
protected:
    std::string BannerText() {
        platform::SceneObject* text = ui().FindElement("SaveFailureBanner/panel/messageText");
        return text ? text->GetComponent<platform::ui::Text>()->text : std::string();
    }
    static std::string InMemory() { return Corvane::JsonWrapper::ToJson(*UserData::Cache()); }
    // The record as a new run would read it from the disk.
    std::string OnDisk() {
        Restart();
        UserData::ResetCache();
        return InMemory();
    }
};

TEST_F(SaveFailureBannerTest, AFullDiskIsToldAndTheTimedRetryClearsIt) {
    Start(Saved(3, 5000, {}));
    EXPECT_FALSE(Shown("SaveFailureBanner/panel"));
    size_t units = UserData::Cache()->units.size();
    int64_t coins = UserData::Cache()->coin;
    vfs.FailWritesWith(SQLITE_FULL);
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    driver->Step();
    // The purchase stands in memory, and the player is told it is not on disk.
    EXPECT_EQ(UserData::Cache()->units.size(), units + 1);
    EXPECT_LT(UserData::Cache()->coin, coins);
    std::string played = InMemory();
    ASSERT_TRUE(Shown("SaveFailureBanner/panel"));
    EXPECT_NE(BannerText().find("COULD NOT BE SAVED"), std::string::npos) << BannerText();
    EXPECT_NE(BannerText().find("database or disk is full"), std::string::npos) << BannerText();
    EXPECT_NE(BannerText().find("try again"), std::string::npos) << BannerText();

    // The retries go on failing while the disk stays full.
    StepSeconds(2 * SaveFailureBanner::RETRY_SECONDS + 1.0);
    EXPECT_TRUE(Shown("SaveFailureBanner/panel"));

    vfs.FailWritesWith(0);
    StepSeconds(SaveFailureBanner::RETRY_SECONDS + 1.0);
    EXPECT_FALSE(Shown("SaveFailureBanner/panel"));
    EXPECT_FALSE(platform::KeyValueStore::Shared().HasPendingWrites());
    EXPECT_EQ(OnDisk(), played);
}

TEST_F(SaveFailureBannerTest, TheNextChangeWritesEverythingKeptAndTheBannerGoes) {
    Start(Saved(3, 5000, {}));
    size_t units = UserData::Cache()->units.size();
    vfs.FailWritesWith(SQLITE_FULL);
    ASSERT_TRUE(Click("MeleeGroup/mainButton"));
    driver->Step();
    ASSERT_TRUE(Shown("SaveFailureBanner/panel"));

    vfs.FailWritesWith(0);
    ASSERT_TRUE(Click("RangedGroup/mainButton"));
    driver->Step();
    EXPECT_FALSE(Shown("SaveFailureBanner/panel"));
    EXPECT_EQ(UserData::Cache()->units.size(), units + 2);
    std::string played = InMemory();
    EXPECT_EQ(OnDisk(), played);
}

}  // namespace
