/*
 * Checks a key-value store kept in an SQLite file: what it reads back, what outlives a killed
 * process, and how it answers a file it cannot use. Damaged content is renamed aside and a fresh
 * store takes its place, while a locked or unwritable file is reported as a StoreError and left
 * where it is. Tests reopen the same path to see what reached the disk. Where a second process
 * matters, a forked child plays it and answers through a pipe or its exit code.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/ScratchFolder.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreError.h"

namespace platform {
namespace {

// GoogleTest builds a new fixture object for each test, so no store file is shared between them.
// Stores are locals of the test body and close before folder_ removes the folder.
class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return folder_.Path() / KeyValueStore::FILE_NAME; }

    // Looks for a piece of the name only, so tests need not know what follows ".corrupt-".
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
        // 0.25 has an exact binary form, so the reads below can compare with == after the round
        // trip.
        store.SetFloat("float", 0.25f);
        // The length is given because the text holds a NUL: a, NUL, b and the two bytes of one
        // UTF-8 letter make 5.
        store.SetString("text", std::string("a\0b\xC3\xA9", 5));
        store.SetString("empty", "");
    }
    // The first store closed with its scope, so these values come from the file.
    KeyValueStore store(File());
    EXPECT_EQ(store.GetInt("int"), -5);
    EXPECT_EQ(store.GetInt("big"), INT64_MAX);
    EXPECT_EQ(store.GetFloat("float"), 0.25f);
    EXPECT_EQ(store.GetString("text"), std::string("a\0b\xC3\xA9", 5));
    EXPECT_EQ(store.GetString("empty"), std::string());
    // Read as another kind, or absent: the default.
    EXPECT_EQ(store.GetInt("text", 7), 7);
    // Numbers are not converted between kinds: the stored -5 gives the default 1.5, not -5.0.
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
    // A key holds one entry of one kind, so the string replaced the integer instead of standing
    // beside it.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    // Deleting an absent key must pass quietly; a throw here would fail the test.
    store.DeleteKey("never there");
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNotSql) {
    KeyValueStore store(File());
    // Pasted into a statement as it is, the quote would end the literal and the rest would run as
    // SQL.
    const std::string hostile = "x'); DROP TABLE entries; --";
    store.SetString(hostile, hostile);
    store.SetString("a%", "1");
    store.SetString("a_b", "2");
    store.SetString("abc", "3");
    EXPECT_EQ(store.GetString(hostile), hostile);
    // Prefixes match literally: '%' and '_' are no wildcards.
    EXPECT_EQ(store.KeysWithPrefix("a%"), std::vector<std::string>{"a%"});
    // As a LIKE pattern, a_ followed by % would match all three keys that begin with a.
    EXPECT_EQ(store.KeysWithPrefix("a_"), std::vector<std::string>{"a_b"});
    EXPECT_EQ(store.KeysWithPrefix("a").size(), 3u);
}

TEST_F(KeyValueStoreTest, CreatesAMissingDataFolder) {
    // Neither a nor b exists yet, so opening has to create both levels.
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
        // The child opens its own store after the fork, since an SQLite connection must not be
        // carried from one process into another.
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
            // The length tells the round: 2 characters in round 1, 300 in round 299, then 1 in
            // round 300. A mix of two rounds would show as a wrong size.
            store.SetString("save", std::string(static_cast<size_t>(i % 300) + 1, 'x'));
            store.SetInt("count", i);
            // The number goes out only after both setters have returned, so a reported round is a
            // finished one. Eight bytes are far below the size up to which pipe writes are atomic,
            // so the parent cannot read half a number.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    // While the parent kept its own write end open, the draining loop below would wait for ever
    // instead of seeing the end of the pipe.
    close(pipeFds[1]);
    int64_t reported = 0;
    // Forty reports put the child well into its stream before the signal is sent.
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
    // The child may die after SetInt returned but before it reported. With 57 as the last report,
    // a count of 58 is therefore right as well.
    EXPECT_TRUE(count == reported || count == reported + 1)
        << "count " << count << ", last reported " << reported;
    // The string of the same round is either of this round or the one before: never torn.
    std::optional<std::string> save = store.GetString("save");
    ASSERT_TRUE(save.has_value());
    // The string is written before the count, so it can be one round ahead but not behind. With a
    // count of 57 it has 58 characters, or 59 if round 58 had stored its string and not yet its
    // count.
    EXPECT_TRUE(save->size() == static_cast<size_t>(count % 300) + 1 ||
                save->size() == static_cast<size_t>((count + 1) % 300) + 1);
    EXPECT_EQ(save->find_first_not_of('x'), std::string::npos);
}

struct CorruptCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::string content;
};

class KeyValueStoreCorruptTest : public KeyValueStoreTest,
                                 public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(KeyValueStoreCorruptTest, UnreadableFileIsRenamedAsideAndAFreshStoreStarts) {
    {
        // Binary mode keeps the bytes as given, and the scope closes the stream, so the whole
        // content is in the file before the store opens it.
        std::ofstream out(File(), std::ios::binary);
        out << GetParam().content;
    }
    // Has to exist before the store, because the warning is logged while the store is being
    // opened.
    LogCapture log;
    KeyValueStore store(File());
    // Fatal on failure, since the path is opened and read below.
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
    // Grows the 32 bytes so far to 5 * 4096 = 20480, so everything from offset 32 on is the filler
    // byte.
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
        // 300 values of 200 bytes are 60000 bytes, well past the four blocks of 4096 the size
        // check below asks for.
        for (int i = 0; i < 300; ++i) {
            store.SetString("key" + std::to_string(i), std::string(200, 'v'));
        }
    }
    // Fold the WAL into the file so the damage below hits the only copy of the pages.
    { KeyValueStore store(File()); }
    // A WAL left beside the file could supply intact pages in place of the damaged ones.
    std::filesystem::remove(File().string() + "-wal");
    std::filesystem::remove(File().string() + "-shm");
    auto size = std::filesystem::file_size(File());
    // The damage covers bytes 8192 to 12287. A larger file makes sure it overwrites existing data
    // instead of adding to the end.
    ASSERT_GT(size, 4096u * 4);
    {
        // Opening for both reading and writing keeps the existing content; out alone would empty
        // the file.
        std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
        // The start of the file stays as it was, so it still looks like an SQLite database and
        // only a check of the pages can notice.
        file.seekp(4096 * 2);
        std::string noise(4096, '\xA5');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    LogCapture log;
    KeyValueStore store(File());
    EXPECT_FALSE(store.SetAside().empty());
    // key1 was in the damaged file, so its absence shows that the store in use is a new one.
    EXPECT_FALSE(store.HasKey("key1"));
}

// Rows out of key order (two keys' bytes swapped in place) pass SQLite's quick check, and
// then a lookup misses the row it wrote, so a save would not read back: found by fuzzing the
// store file.
TEST_F(KeyValueStoreTest, RowsOutOfKeyOrderAreCaughtByTheCheck) {
    {
        KeyValueStore store(File());
        store.SetString("key-aaaa", "first");
        store.SetString("key-bbbb", "second");
    }
    std::filesystem::remove(File().string() + "-wal");
    std::filesystem::remove(File().string() + "-shm");
    std::string bytes;
    {
        std::ifstream in(File(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t a = bytes.find("key-aaaa");
    size_t b = bytes.find("key-bbbb");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    // Both keys are 8 bytes long, so trading their bytes leaves all sizes and offsets in the file
    // as they were. Only the order is wrong now.
    std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(a),
                     bytes.begin() + static_cast<std::ptrdiff_t>(a + 8),
                     bytes.begin() + static_cast<std::ptrdiff_t>(b));
    // The temporary stream closes at the end of this statement, so the edited bytes are written
    // before the store opens the file.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

    LogCapture log;
    KeyValueStore store(File());
    EXPECT_FALSE(store.SetAside().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    store.SetString("key-aaaa", "third");
    EXPECT_EQ(store.GetString("key-aaaa"), "third");
}

// Another process in the middle of a write: a child that opens the store, writes, takes the
// write lock with a transaction of its own and holds it until told to go on (one byte on
// `go`), then commits and writes once more.
class OtherCopy {
public:
    // Returns in the parent once the child holds the lock or has failed, so Opened() has its final
    // value by then. If a pipe cannot be made, pid_ stays -1 and Finish does nothing.
    explicit OtherCopy(const std::filesystem::path& file) {
        int ready[2];
        int go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // If the child kept this end, its read on `go` would not end when the parent goes
            // away.
            close(go[1]);
            char byte = 0;
            try {
                KeyValueStore store(file);
                store.SetString("save", "first copy");
                {
                    SqliteDatabase writer(file, std::chrono::milliseconds(0));
                    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the
                    // first write and hold nothing yet.
                    writer.Exec("BEGIN IMMEDIATE");
                    byte = 1;
                    // The byte is sent only with the lock in hand, so a parent that has read it
                    // can count on the lock. The read then blocks until Finish writes to `go`.
                    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) {
                        _exit(2);
                    }
                    // Has to come before the store's next write, which goes through another
                    // connection and would be shut out by this lock.
                    writer.Exec("COMMIT");
                }
                store.SetString("save", "first copy, later");
            } catch (...) {
                _exit(3);
            }
            // _exit leaves out the destructors and exit handlers the child inherited, so it cannot
            // remove the parent's scratch folder or go on running tests.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies early ends the read below with 0 bytes,
        // and opened_ becomes false instead of the test hanging.
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char byte = 0;
        opened_ = read(ready[0], &byte, 1) == 1 && byte == 1;
        close(ready[0]);
    }
    // Reaps the child even when an assertion leaves the test early. After an explicit Finish this
    // second call sees pid_ at -1 and does nothing.
    ~OtherCopy() { Finish(); }

    bool Opened() const { return opened_; }
    // Lets the child write once more and close; its exit code (0: the later write worked).
    int Finish() {
        if (pid_ <= 0) {
            return -1;
        }
        char byte = 1;
        if (write(go_, &byte, 1) != 1) {
            kill(pid_, SIGKILL);
        }
        close(go_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Above 0 while there is a child still to be waited for; Finish sets it back to -1.
    pid_t pid_ = -1;
    // Write end of the `go` pipe, owned by this object and closed in Finish.
    int go_ = -1;
    bool opened_ = false;
};

TEST_F(KeyValueStoreTest, ALockHeldPastTheBusyTimeoutIsReportedAndTheFileKept) {
    OtherCopy first(File());
    ASSERT_TRUE(first.Opened());
    LogCapture log;
    try {
        // The child holds the lock until Finish is called below, so the 50 ms must run out.
        KeyValueStore second(File(), std::chrono::milliseconds(50));
        FAIL() << "a store opened a file locked for writing";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.GetCause(), StoreError::Cause::Busy);
        EXPECT_STREQ(e.what(), KeyValueStore::IN_USE_MESSAGE);
    }
    // A busy file is not a damaged one: renaming it would take it away from the process still
    // writing to it.
    EXPECT_EQ(FilesAside(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    // The first copy goes on writing, and its save is all there afterwards.
    EXPECT_EQ(first.Finish(), 0);
    KeyValueStore store(File());
    EXPECT_TRUE(store.SetAside().empty());
    EXPECT_EQ(store.GetString("save"), "first copy, later");
}

// Runs `body` in a child that cannot write the folder or the file: chmod for an ordinary user,
// and, since root writes anything, as the unprivileged user "nobody" when run as root.
int AsReadOnlyUser(const std::filesystem::path& folder, const std::function<int()>& body) {
    using std::filesystem::perms;
    // The execute bits stay because a file cannot be reached by path without them. Without the
    // write bit no file can be created or renamed in the folder, and group and others get the same
    // rights for the case where the child changes user.
    std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec | perms::group_read |
                                             perms::group_exec | perms::others_read |
                                             perms::others_exec);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(),
                                     perms::owner_read | perms::group_read | perms::others_read);
    }
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused. 99 is
        // kept for this failure, so `body` must not return it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(99);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The folder and its files become writable again, so the caller can reopen the store and the
    // scratch folder can be removed.
    std::filesystem::permissions(folder, perms::owner_all, std::filesystem::perm_options::add);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::permissions(entry.path(), perms::owner_read | perms::owner_write);
    }
    // -1 means the child was ended by a signal. An exit code holds 8 bits, so `body` has to return
    // 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(KeyValueStoreTest, AReadOnlySaveIsReportedWithItsPathAndLeftAsItIs) {
    {
        KeyValueStore store(File());
        store.SetString("save", "kept");
    }
    std::ifstream before(File(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(before)), {});
    const std::filesystem::path file = File();
    // 0: refused as unwritable, naming the file; anything else says what went wrong.
    int result = AsReadOnlyUser(folder_.Path(), [&file] {
        try {
            KeyValueStore store(file);
            // 1 means the store opened, 2 that the error had another cause, 3 that the message
            // lacks the path.
            return 1;
        } catch (const StoreError& e) {
            if (e.GetCause() != StoreError::Cause::Unwritable) {
                return 2;
            }
            return std::string(e.what()).find(file.string()) != std::string::npos ? 0 : 3;
        }
    });
    ASSERT_NE(result, 99) << "cannot become an unprivileged user";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FilesAside(), 0u);
    std::ifstream after(File(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
    KeyValueStore store(File());
    EXPECT_EQ(store.GetString("save"), "kept");
}

TEST_F(KeyValueStoreTest, AReadOnlyFolderWithoutASaveIsReportedAndGetsNoFile) {
    const std::filesystem::path file = File();
    int result = AsReadOnlyUser(folder_.Path(), [&file] {
        try {
            KeyValueStore store(file);
            return 1;
        } catch (const StoreError& e) {
            return e.GetCause() == StoreError::Cause::Unwritable ? 0 : 2;
        }
    });
    ASSERT_NE(result, 99) << "cannot become an unprivileged user";
    EXPECT_EQ(result, 0);
    // Not only the database but also any side file would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(KeyValueStoreTest, OneCopyPerDataFolderHoldsTheLock) {
    // Held by pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<DataFolderLock>(folder_.Path(), std::chrono::milliseconds(0));
    pid_t child = fork();
    if (child == 0) {
        try {
            // The parent keeps its lock until waitpid returns, so the 30 ms cannot end in success.
            DataFolderLock second(folder_.Path(), std::chrono::milliseconds(30));
            _exit(1);
        } catch (const StoreError& e) {
            _exit(e.GetCause() == StoreError::Cause::Busy &&
                          std::string(e.what()) == KeyValueStore::IN_USE_MESSAGE
                      ? 0
                      : 2);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Released when the first goes.
    first.reset();
    // The check is that this does not throw: with a wait of 0 it succeeds only if the lock is
    // already free.
    DataFolderLock again(folder_.Path(), std::chrono::milliseconds(0));
}

TEST_F(KeyValueStoreTest, CopyEntryAndValueLiteralTakeEveryKind) {
    KeyValueStore store(File());
    store.SetInt("int", 42);
    store.SetFloat("float", 0.5f);
    store.SetString("text", "it's");
    EXPECT_EQ(store.ValueLiteral("int"), "42");
    EXPECT_EQ(store.ValueLiteral("float"), "0.5");
    // Text comes back as an SQL literal: wrapped in single quotes, with the quote inside doubled.
    // Numbers stay bare.
    EXPECT_EQ(store.ValueLiteral("text"), "'it''s'");
    EXPECT_EQ(store.ValueLiteral("missing"), std::nullopt);
    EXPECT_TRUE(store.CopyEntry("int", "copy"));
    EXPECT_EQ(store.GetInt("copy"), 42);
    // The target already holds 42, so this copy also replaces an entry of another kind.
    EXPECT_TRUE(store.CopyEntry("text", "copy"));
    EXPECT_EQ(store.GetString("copy"), "it's");
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(store.CopyEntry("missing", "copy2"));
    EXPECT_FALSE(store.HasKey("copy2"));
}

TEST(KeyValueStoreShared, OpensInTheDataFolderAndClosesOnRequest) {
    ScratchFolder folder;
    Device::SetDataFolder(folder.Path());
    // The shared store is not tied to one test. Closing one that may be open makes the next
    // Shared() open in the folder just set.
    KeyValueStore::CloseShared();
    KeyValueStore::Shared().SetInt("k", 9);
    EXPECT_EQ(KeyValueStore::Shared().File(), folder.Path() / KeyValueStore::FILE_NAME);
    KeyValueStore::CloseShared();
    // The store was closed in between, so the 9 is read from the file.
    EXPECT_EQ(KeyValueStore::Shared().GetInt("k"), 9);
    // Closes the file before the folder is removed at the end of the test.
    KeyValueStore::CloseShared();
}

}  // namespace
}  // namespace platform
