#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/ScratchFolder.h"

namespace platform {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / KeyValueStore::FILE_NAME; }

    size_t FilesAside() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    ScratchFolder folder_;
};

TEST_F(KeyValueStoreTest, EntriesKeepTheirKindAndSurviveReopening) {
    {
        KeyValueStore store(File());
        store.SetInt("int", -5);
        store.SetInt("big", INT64_MAX);
        store.SetFloat("float", 0.25f);
        store.SetString("text", std::string("a\0b\xC3\xA9", 5));
        store.SetString("empty", "");
    }
    KeyValueStore store(File());
    EXPECT_EQ(store.GetInt("int"), -5);
    EXPECT_EQ(store.GetInt("big"), INT64_MAX);
    EXPECT_EQ(store.GetFloat("float"), 0.25f);
    EXPECT_EQ(store.GetString("text"), std::string("a\0b\xC3\xA9", 5));
    EXPECT_EQ(store.GetString("empty"), std::string());
    // Read as another kind, or absent: the default.
    EXPECT_EQ(store.GetInt("text", 7), 7);
    EXPECT_EQ(store.GetFloat("int", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("int"), std::nullopt);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(store.SetAside().empty());
}

TEST_F(KeyValueStoreTest, OverwriteHasAndDelete) {
    KeyValueStore store(File());
    EXPECT_FALSE(store.HasKey("k"));
    store.SetInt("k", 1);
    store.SetString("k", "now text");
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k"), "now text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    store.DeleteKey("never there");
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNotSql) {
    KeyValueStore store(File());
    const std::string hostile = "x'); DROP TABLE entries; --";
    store.SetString(hostile, hostile);
    store.SetString("a%", "1");
    store.SetString("a_b", "2");
    store.SetString("abc", "3");
    EXPECT_EQ(store.GetString(hostile), hostile);
    // Prefixes match literally: '%' and '_' are no wildcards.
    EXPECT_EQ(store.KeysWithPrefix("a%"), std::vector<std::string>{"a%"});
    EXPECT_EQ(store.KeysWithPrefix("a_"), std::vector<std::string>{"a_b"});
    EXPECT_EQ(store.KeysWithPrefix("a").size(), 3u);
}

TEST_F(KeyValueStoreTest, CreatesAMissingDataFolder) {
    auto nested = folder_.Path() / "a" / "b" / KeyValueStore::FILE_NAME;
    KeyValueStore store(nested);
    store.SetInt("k", 3);
    EXPECT_TRUE(std::filesystem::exists(nested));
}

// A child process writes and dies without closing anything; the parent reopens the file.
TEST_F(KeyValueStoreTest, KeepsTheLastCompletedWriteWhenTheProcessDiesBetweenWrites) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store(File());
        store.SetString("save", "first");
        store.SetString("save", "second");
        store.SetInt("count", 2);
        _exit(0);  // no destructors: the connection is never closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    KeyValueStore store(File());
    EXPECT_TRUE(store.SetAside().empty());
    EXPECT_EQ(store.GetString("save"), "second");
    EXPECT_EQ(store.GetInt("count"), 2);
}

// SIGKILL lands at an arbitrary point, usually inside a write. Every write the child reported
// as returned must be there; at most the one in flight may be missing.
TEST_F(KeyValueStoreTest, SurvivesSigkillDuringAStreamOfWrites) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        KeyValueStore store(File());
        for (int64_t i = 1;; ++i) {
            store.SetString("save", std::string(static_cast<size_t>(i % 300) + 1, 'x'));
            store.SetInt("count", i);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    close(pipeFds[1]);
    int64_t reported = 0;
    for (int reads = 0; reads < 40; ++reads) {
        ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported),
                  static_cast<ssize_t>(sizeof reported));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Drain what the child managed to report before it died.
    int64_t more = 0;
    while (read(pipeFds[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) {
        reported = more;
    }
    close(pipeFds[0]);

    KeyValueStore store(File());
    EXPECT_TRUE(store.SetAside().empty());
    int64_t count = store.GetInt("count", -1);
    EXPECT_TRUE(count == reported || count == reported + 1)
        << "count " << count << ", last reported " << reported;
    // The string of the same round is either of this round or the one before: never torn.
    std::optional<std::string> save = store.GetString("save");
    ASSERT_TRUE(save.has_value());
    EXPECT_TRUE(save->size() == static_cast<size_t>(count % 300) + 1 ||
                save->size() == static_cast<size_t>((count + 1) % 300) + 1);
    EXPECT_EQ(save->find_first_not_of('x'), std::string::npos);
}

struct CorruptCase {
    const char* name;
    std::string content;
};

class KeyValueStoreCorruptTest : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(KeyValueStoreCorruptTest, UnreadableFileIsRenamedAsideAndAFreshStoreStarts) {
    {
        std::ofstream out(File(), std::ios::binary);
        out << GetParam().content;
    }
    LogCapture log;
    KeyValueStore store(File());
    ASSERT_FALSE(store.SetAside().empty());
    EXPECT_EQ(FilesAside(), 1u);
    // Nothing destroyed: the damaged bytes are all there under the new name.
    std::ifstream aside(store.SetAside(), std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept, GetParam().content);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(store.SetAside().string()), 1u);
    // And the fresh store works.
    EXPECT_FALSE(store.HasKey("anything"));
    store.SetInt("k", 1);
    EXPECT_EQ(store.GetInt("k"), 1);
}

std::string DamagedDatabase() {
    // A real header followed by pages of noise: opens, then fails the check.
    std::string bytes = std::string("SQLite format 3\0", 16);
    bytes += std::string("\x10\x00\x01\x01\x00\x40\x20\x20\x00\x00\x00\x02\x00\x00\x00\x05", 16);
    bytes.resize(4096 * 5, '\x5A');
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueStoreCorruptTest,
                         ::testing::Values(CorruptCase{"Text", std::string(5000, 'g')},
                                           CorruptCase{"DamagedPages", DamagedDatabase()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, PageDamageInsideAValidFileIsCaughtByTheCheck) {
    {
        KeyValueStore store(File());
        for (int i = 0; i < 300; ++i) {
            store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        }
    }
    // Fold the WAL into the file so the damage below hits the only copy of the pages.
    { KeyValueStore store(File()); }
    std::filesystem::remove(File().string() + "-wal");
    std::filesystem::remove(File().string() + "-shm");
    auto size = std::filesystem::file_size(File());
    ASSERT_GT(size, 4096u * 4);
    {
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096 * 2);
        std::string noise(4096, '\xA5');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    LogCapture log;
    KeyValueStore store(File());
    EXPECT_FALSE(store.SetAside().empty());
    EXPECT_FALSE(store.HasKey("key1"));
}

TEST(KeyValueStoreShared, OpensInTheDataFolderAndClosesOnRequest) {
    ScratchFolder folder;
    Device::SetDataFolder(folder.Path());
    KeyValueStore::CloseShared();
    KeyValueStore::Shared().SetInt("k", 9);
    EXPECT_EQ(KeyValueStore::Shared().File(), folder.Path() / KeyValueStore::FILE_NAME);
    KeyValueStore::CloseShared();
    EXPECT_EQ(KeyValueStore::Shared().GetInt("k"), 9);
    KeyValueStore::CloseShared();
}

}  // namespace
}  // namespace platform
