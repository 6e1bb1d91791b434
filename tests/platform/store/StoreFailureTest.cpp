// A write that fails is kept pending, read back and written with the next write or retry; a
// reader changes nothing; a file cut short is not taken for a whole one; the power-cut layer
// itself loses exactly what was not synced.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PowerCutVfs.h"
#include "platform/store/ScratchFolder.h"
#include "platform/store/StoreError.h"

namespace platform {
namespace {

constexpr const char* FILE_IN_VFS = "/vfs/store.sqlite";

KeyValueStore::OpenOptions OnVfs() {
    KeyValueStore::OpenOptions options;
    options.vfs = PowerCutVfs::NAME;
    return options;
}

class PendingWriteTest : public ::testing::Test {
protected:
    PowerCutVfs vfs_;
};

TEST_F(PendingWriteTest, AFailedWriteIsReadBackAndWrittenByTheNextOne) {
    {
        KeyValueStore store(FILE_IN_VFS, OnVfs());
        store.SetInt("level", 3);
        vfs_.FailWritesWith(SQLITE_FULL);
        LogCapture log;
        try {
            store.SetInt("level", 4);
            ADD_FAILURE() << "a failed write passed for a written one";
        } catch (const StoreError& e) {
            EXPECT_STREQ(e.what(), "SQLite step: database or disk is full");
        }
        EXPECT_THROW(store.SetString("record", "coins 900"), StoreError);
        EXPECT_THROW(store.DeleteKey("gone"), StoreError);
        // Nothing is lost in memory: the game reads what it last wrote.
        EXPECT_EQ(store.GetInt("level"), 4);
        EXPECT_EQ(store.GetString("record"), "coins 900");
        EXPECT_EQ(store.KeysWithPrefix(""), (std::vector<std::string>{"level", "record"}));
        ASSERT_TRUE(store.WriteFailure().has_value());
        EXPECT_NE(store.WriteFailure()->find("database or disk is full"), std::string::npos);
        // One error for the failure, not one per write.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_FALSE(store.RetryPendingWrites());

        vfs_.FailWritesWith(0);
        store.SetInt("other", 1);
        EXPECT_FALSE(store.HasPendingWrites());
        EXPECT_FALSE(store.WriteFailure().has_value());
        EXPECT_EQ(log.Count("is written again"), 1u);
    }
    KeyValueStore reopened(FILE_IN_VFS, OnVfs());
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetString("record"), "coins 900");
    EXPECT_EQ(reopened.GetInt("other"), 1);
}

TEST_F(PendingWriteTest, ARetryWritesThePendingValuesOnceTheDiskTakesThem) {
    {
        KeyValueStore store(FILE_IN_VFS, OnVfs());
        vfs_.FailWritesWith(SQLITE_IOERR_WRITE);
        EXPECT_THROW(store.SetFloat("volume", 0.5f), StoreError);
        EXPECT_EQ(store.GetFloat("volume"), 0.5f);
        vfs_.FailWritesWith(0);
        EXPECT_TRUE(store.RetryPendingWrites());
        EXPECT_FALSE(store.HasPendingWrites());
    }
    KeyValueStore reopened(FILE_IN_VFS, OnVfs());
    EXPECT_EQ(reopened.GetFloat("volume"), 0.5f);
}

class StoreFileTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / KeyValueStore::FILE_NAME; }
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            names.insert(entry.path().filename().string() + " " +
                         std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
        }
        return names;
    }
    static KeyValueStore::OpenOptions Reading() {
        KeyValueStore::OpenOptions options;
        options.readOnly = true;
        return options;
    }

    ScratchFolder folder_;
};

TEST_F(StoreFileTest, AReaderOfAMissingStoreSeesNothingAndMakesNoFile) {
    std::filesystem::path inside = folder_.Path() / "never" / KeyValueStore::FILE_NAME;
    KeyValueStore store(inside, Reading());
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_THROW(store.SetInt("k", 1), StoreError);
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "never"));
}

TEST_F(StoreFileTest, AReaderReadsAndLeavesTheFolderAsItWas) {
    {
        KeyValueStore store(File());
        store.SetString("save", "kept");
    }
    std::set<std::string> before = Listing();
    {
        KeyValueStore store(File(), Reading());
        EXPECT_EQ(store.GetString("save"), "kept");
        EXPECT_THROW(store.SetString("save", "changed"), StoreError);
        EXPECT_THROW(store.CopyEntry("save", "copy"), StoreError);
    }
    EXPECT_EQ(Listing(), before);
}

TEST_F(StoreFileTest, AReaderReportsADamagedStoreAndLeavesItWhereItIs) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << std::string(8192, 'x');
    }
    std::set<std::string> before = Listing();
    EXPECT_THROW(KeyValueStore(File(), Reading()), StoreError);
    EXPECT_EQ(Listing(), before);
}

// SQLite reads the missing tail of a short last page as zeros, so the file passes both of its
// checks and would be written on.
TEST_F(StoreFileTest, AStoreCutShortByOneByteIsDamagedNotWrittenOn) {
    {
        KeyValueStore store(File());
        store.SetString("save", "level 12");
    }
    std::uintmax_t size = std::filesystem::file_size(File());
    std::filesystem::resize_file(File(), size - 1);
    LogCapture log;
    KeyValueStore store(File());
    ASSERT_FALSE(store.SetAside().empty());
    EXPECT_EQ(std::filesystem::file_size(store.SetAside()), size - 1);
    EXPECT_EQ(log.Count("cut short"), 1u);
}

// The layer under the power-cut test: what was synced survives any cut; what was not may go.
TEST_F(PendingWriteTest, ACutKeepsWhatWasSyncedAndCanDropWhatWasNot) {
    std::mt19937_64 random(3);
    {
        KeyValueStore store(FILE_IN_VFS, OnVfs());
        store.SetInt("synced", 1);
        vfs_.CutPowerAfter(1);
        EXPECT_THROW(store.SetInt("cut", 2), StoreError);
        EXPECT_TRUE(vfs_.PowerIsOff());
    }
    vfs_.RestorePower(random);
    {
        KeyValueStore store(FILE_IN_VFS, OnVfs());
        EXPECT_EQ(store.GetInt("synced"), 1);
        EXPECT_FALSE(store.HasKey("cut"));
    }

    // A disk that drops its flushes loses acknowledged writes: the test can fail.
    int lost = 0;
    for (int i = 0; i < 20; ++i) {
        vfs_.IgnoreSyncs(true);
        {
            KeyValueStore writer(FILE_IN_VFS, OnVfs());
            writer.SetInt("n", i);
            vfs_.CutPowerAfter(1);
        }
        vfs_.RestorePower(random);
        vfs_.IgnoreSyncs(false);
        try {
            KeyValueStore reader(FILE_IN_VFS, OnVfs());
            lost += reader.GetInt("n", -1) != i ? 1 : 0;
        } catch (const StoreError&) {
            ++lost;
        }
    }
    EXPECT_GT(lost, 0);
}

}  // namespace
}  // namespace platform
