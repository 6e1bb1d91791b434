#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class SqliteDatabase;
class SqliteStatement;

// Persistent integer, float and string entries in one SQLite file. Every write is its own
// transaction and is on disk when the call returns (WAL journal, synchronous=FULL), so a crash
// never leaves a half-written entry. Only a file
// that SQLite reports as damaged or not a database, or that fails the integrity check, is
// renamed aside (never deleted) and a fresh store started; a busy, locked, read-only or
// otherwise failing file is left as it is and the constructor throws StoreError. Reading an
// entry as a kind it was not written as gives the default. Failures to read throw StoreError.
//
// A write that fails (a full disk, an I/O error) throws StoreError too, but its value is not
// dropped: it stays pending in memory, reads return it, and every later write (or
// RetryPendingWrites) tries all pending values again in one transaction, until one succeeds.
class KeyValueStore {
public:
    static constexpr const char* FILE_NAME = "store.sqlite";
    static constexpr std::chrono::milliseconds DEFAULT_BUSY_TIMEOUT{2000};
    static constexpr const char* IN_USE_MESSAGE =
        "the save is in use by another running copy of the game";

    struct OpenOptions {
        std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT;
        // Opens an existing file without writing anything: no folder, no journal mode, no
        // schema, no move-aside (a damaged file throws). Every write throws StoreError.
        bool readOnly = false;
        // The name of a registered SQLite VFS; empty for the system's (tests of power loss).
        std::string vfs;
    };

    // Creates the parent folder when missing and makes one write. A lock held elsewhere is
    // waited for up to `busyTimeout`; then StoreError (Busy) with IN_USE_MESSAGE.
    explicit KeyValueStore(std::filesystem::path file,
                           std::chrono::milliseconds busyTimeout = DEFAULT_BUSY_TIMEOUT);
    KeyValueStore(std::filesystem::path file, OpenOptions options);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0);
    void SetInt(std::string_view key, int64_t value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetFloat(std::string_view key, float value);
    // None when absent or not a string entry.
    std::optional<std::string> GetString(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    void SetString(std::string_view key, std::string_view value);

    // Copies the value of `from`, whatever its kind, to `to`; false when `from` is absent.
    bool CopyEntry(std::string_view from, std::string_view to);
    // The value of `key` as an SQL literal ('text', X'blob', 12, 1.5, NULL): tells two values
    // of any kind apart. None when absent.
    std::optional<std::string> ValueLiteral(std::string_view key);

    // Keys that begin with `prefix`, in order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix);

    // Writes still pending after a failure: tries them again in one transaction. True when
    // nothing is pending any more; a failure is kept (WriteFailure), not thrown.
    bool RetryPendingWrites();
    bool HasPendingWrites() const { return !pending_.empty(); }
    // Why the last write failed, while its values are pending; none once a write succeeds.
    const std::optional<std::string>& WriteFailure() const { return writeFailure_; }

    const std::filesystem::path& File() const { return file_; }
    bool ReadOnly() const { return options_.readOnly; }
    // Where a damaged file went when this store was opened; empty when it opened cleanly.
    const std::filesystem::path& SetAside() const { return setAside_; }

    // Whether a write is on disk when the call returns (the default). Off only for a store
    // in a throwaway folder removed at exit, where waiting for the disk buys nothing: the
    // writes still reach the system at once, so a killed program loses none of them.
    void SetDurable(bool durable);

    // The program's store: the file FILE_NAME in Device::DataFolder(), opened on first use
    // with the options last given to UseForShared (defaults until then).
    static KeyValueStore& Shared();
    // The program's store when it is open, else null; opens nothing.
    static KeyValueStore* SharedIfOpen();
    static void UseForShared(OpenOptions options);
    // Closes the program's store; the next Shared() opens it again (after a change of data
    // folder, and between tests).
    static void CloseShared();

private:
    struct Statements;
    // A pending write: none for a deletion.
    using Value = std::variant<std::monostate, int64_t, double, std::string>;

    void Open();
    void OpenChecked();
    // The file is whole pages and passes SQLite's integrity check, else StoreError (Damaged).
    void CheckFile();
    void MoveAside(const std::string& reason);
    // The value column of `key`, stepped onto its row; false when absent.
    bool Find(std::string_view key);
    const Value* Pending(std::string_view key) const;
    void Write(std::string_view key, Value value);
    // Writes every pending value; clears them on success, else keeps them and throws.
    void Flush();
    void WritePending();

    std::filesystem::path file_;
    OpenOptions options_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> pending_;
    std::optional<std::string> writeFailure_;
    std::unique_ptr<Statements> statements_;
    std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace platform
