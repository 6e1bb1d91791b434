/*
 * Stores typed entries in one SQLite table and keeps answering while the disk refuses writes. Open
 * calls OpenChecked, and a file found damaged is renamed by MoveAside before OpenChecked runs
 * again. The setters and DeleteKey go through Write, which records the value in pending_ and calls
 * Flush; WritePending turns pending_ into SQL, and pending_ is cleared after success. Lookups ask
 * pending_ before the prepared statements, so a value whose write failed hides the older row. A
 * null statements_ marks a read-only store that had no file to open, which reads as empty.
 */
#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "platform/device/Device.h"
#include "platform/device/PersistentStorage.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreError.h"
#include "platform/time/UtcClock.h"

namespace platform {
namespace {

// WAL on the desktop: a commit appends to the log, and readers never wait. In the browser the
// page copies the whole save after every commit into storage that outlives a reload at
// once, so the save stays one small file there (a rollback journal, gone at each commit).
#ifdef __EMSCRIPTEN__
constexpr const char* JOURNAL_MODE = "delete";
#else
// In lower case, as SQLite reports a mode, because OpenChecked compares the two strings.
constexpr const char* JOURNAL_MODE = "wal";
#endif

}  // namespace

// The prepared SQL of one connection. Preparing compiles against the schema, so the entries table
// must exist before this is built. The upserts in `set` and `copy` replace the value of an
// existing key, so callers need not look first.
struct KeyValueStore::Statements {
    explicit Statements(sqlite3* db)
        : get(db, "SELECT value FROM entries WHERE key = ?1"),
          has(db, "SELECT 1 FROM entries WHERE key = ?1"),
          set(db,
              "INSERT INTO entries(key, value) VALUES(?1, ?2) "
              "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
          remove(db, "DELETE FROM entries WHERE key = ?1"),
          copy(db,
               "INSERT INTO entries(key, value) SELECT ?2, value FROM entries WHERE key = ?1 "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
          literal(db, "SELECT quote(value) FROM entries WHERE key = ?1"),
          prefix(db, "SELECT key FROM entries WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key") {
    }

    SqliteStatement get;
    SqliteStatement has;
    SqliteStatement set;
    SqliteStatement remove;
    // ?1 is the source key and ?2 the target. A missing source selects no row, so nothing is
    // inserted and the target stays as it was.
    SqliteStatement copy;
    SqliteStatement literal;
    // Compares with substr rather than LIKE, so % and _ in a prefix are ordinary characters and
    // case counts.
    SqliteStatement prefix;
};

namespace {

// The options stay when the store is closed, so the next Shared() opens with the same ones.
struct SharedState {
    std::unique_ptr<KeyValueStore> store;
    KeyValueStore::OpenOptions options;
};

// Built on the first call and destroyed at program exit, which also closes a store that is still
// open.
SharedState& SharedSlot() {
    static SharedState state;
    return state;
}

// Tells Flush whether freeing journal space and trying again is worthwhile.
bool IsDiskFull(const StoreError& e) {
    // The store's errors carry SQLite's own text for the code.
    return std::string_view(e.what()).find(sqlite3_errstr(SQLITE_FULL)) != std::string_view::npos;
}

// The value as SQLite's quote() writes it.
std::string Literal(const std::variant<std::monostate, int64_t, double, std::string>& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        // The "!" flag keeps a decimal point, so 2.0 becomes "2.0" and stays distinct from the
        // integer literal "2". The text comes from SQLite's allocator and has to go back through
        // sqlite3_free.
        char* text = sqlite3_mprintf("%!.15g", *d);
        std::string literal = text ? text : "";
        sqlite3_free(text);
        return literal;
    }
    if (const auto* t = std::get_if<std::string>(&value)) {
        std::string literal = "'";
        for (char c : *t) {
            literal += c;
            // A quote inside the text is doubled, as SQL requires: it's becomes 'it''s'.
            if (c == '\'') {
                literal += c;
            }
        }
        return literal + "'";
    }
    return "NULL";
}

// Write and CopyEntry throw this before recording a value, so a read-only store has nothing
// pending.
StoreError ReadOnlyError(const std::filesystem::path& file) {
    return StoreError("the save " + file.string() + " is open for reading only",
                      StoreError::Cause::Unwritable);
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout)
    : KeyValueStore(std::move(file), OpenOptions{busyTimeout, false, {}}) {}

// A path given together with a named VFS belongs to that VFS, so the folder, existence and link
// checks, which look at the real file system, are skipped for it.
KeyValueStore::KeyValueStore(std::filesystem::path file, OpenOptions options)
    : file_(std::move(file)), options_(std::move(options)) {
    std::error_code ignored;
    // An error is dropped here: without its folder the file cannot be opened either, and the open
    // reports that.
    if (!options_.readOnly && options_.vfs.empty() && file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    // A reader of a store that was never written sees no entries and makes no file.
    if (options_.readOnly && options_.vfs.empty() && !std::filesystem::exists(file_, ignored)) {
        // Leaves db_ and statements_ null; the lookups test statements_ and answer as for an
        // absent key.
        return;
    }
    // A planted link would have the save written wherever it points; a store someone linked
    // on purpose is not the game's to replace either.
    if (!options_.readOnly && options_.vfs.empty()) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::path part = file_.string() + suffix;
            if (std::filesystem::is_symlink(part, ignored)) {
                throw StoreError("the save file " + part.string() +
                                     " is a symbolic link; the game writes only files of its own",
                                 StoreError::Cause::Unwritable);
            }
        }
    }
    Open();
}

// Statements go before the connection that made them.
KeyValueStore::~KeyValueStore() {
    // Members are destroyed in reverse order of declaration, so db_, declared last, would go first
    // without these explicit resets.
    statements_.reset();
    db_.reset();
}

// Runs OpenChecked and sorts its failure by cause: Busy, Unwritable and Failed are thrown again
// with a message naming the save, while Damaged on a writable store leads to MoveAside and a
// second try.
void KeyValueStore::Open() {
    std::string reason;
    try {
        OpenChecked();
        return;
    } catch (const StoreError& e) {
        // The connection has to be gone before MoveAside renames the file under it, and its
        // statements before the connection.
        statements_.reset();
        db_.reset();
        // A reader changes nothing, a damaged file included.
        if (options_.readOnly) {
            throw StoreError("cannot read the save " + file_.string() + ": " + e.what(),
                             e.GetCause());
        }
        switch (e.GetCause()) {
            case StoreError::Cause::Damaged:
                reason = e.what();
                break;
            case StoreError::Cause::Busy:
                throw StoreError(IN_USE_MESSAGE, StoreError::Cause::Busy);
            case StoreError::Cause::Unwritable:
                throw StoreError("the save " + file_.string() +
                                     " is read-only or cannot be written (" + e.what() + ")",
                                 StoreError::Cause::Unwritable);
            case StoreError::Cause::Failed:
                throw StoreError("cannot open the save " + file_.string() + ": " + e.what(),
                                 StoreError::Cause::Failed);
        }
    }
    // Only a file SQLite itself calls damaged goes aside; a healthy save is never touched.
    MoveAside(reason);
    // Outside the try block, so a failure of the new store goes straight to the caller and no
    // second file is moved aside.
    OpenChecked();
}

// One attempt at opening, with failures left to Open. The order matters: the file is checked
// before the table is created in it, and the statements come last because they need that table. A
// reader stops after the check and the statements, so a file without an entries table fails there
// instead of gaining one.
void KeyValueStore::OpenChecked() {
    db_ = std::make_unique<SqliteDatabase>(file_, options_.busyTimeout, options_.readOnly,
                                           options_.vfs);
    if (options_.readOnly) {
        CheckFile();
        statements_ = std::make_unique<Statements>(db_->Handle());
        return;
    }
    // SQLite can fall back to a read-only connection when the file may not be written; caught
    // here, before a value depends on it.
    if (db_->ReadOnly()) {
        throw StoreError("SQLite opened it read-only", StoreError::Cause::Unwritable);
    }
    // A damaged header shows up on the first read, which the journal mode query is.
    std::string mode = db_->QueryText(std::string("PRAGMA journal_mode=") + JOURNAL_MODE);
    if (mode != JOURNAL_MODE) {
        throw StoreError("cannot switch " + file_.string() + " to journal mode " + JOURNAL_MODE +
                             " (journal mode " + mode + ")",
                         StoreError::Cause::Unwritable);
    }
    // In WAL mode the NORMAL level leaves commits unsynced until a checkpoint; FULL syncs the log
    // at each commit, which the promise that a finished write is on disk rests on.
    db_->Exec("PRAGMA synchronous=FULL");
    CheckFile();
    // A write at once: a read-only file or a lock held elsewhere shows here, at the start,
    // rather than at the first save.
    db_->Exec("BEGIN IMMEDIATE");
    // The value column has no declared type, so SQLite stores what was bound without converting
    // it. The getters depend on that: they compare the stored type with the kind asked for.
    db_->Exec(
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    db_->Exec("COMMIT");
    statements_ = std::make_unique<Statements>(db_->Handle());
}

void KeyValueStore::CheckFile() {
    // SQLite reads a short last page as zeros, so a file cut short can pass every check and
    // be written on; whole pages are all SQLite ever writes or truncates to.
    sqlite3_file* raw = nullptr;
    // Asks for the connection's own file object, so the size comes through the same VFS as the
    // reads. Its pMethods is null while no file is open behind it.
    if (sqlite3_file_control(db_->Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &raw) == SQLITE_OK &&
        raw && raw->pMethods) {
        sqlite3_int64 size = 0;
        int64_t pageSize = std::stoll(db_->QueryText("PRAGMA page_size"));
        // With 4096-byte pages, 8192 bytes pass, while 10000 leave a remainder of 1808 and count
        // as damaged. An empty file passes with remainder 0, as a new store must.
        if (raw->pMethods->xFileSize(raw, &size) == SQLITE_OK && pageSize > 0 &&
            size % pageSize != 0) {
            throw StoreError(file_.string() + " is " + std::to_string(size) +
                                 " bytes, not a whole number of " + std::to_string(pageSize) +
                                 "-byte pages: it was cut short",
                             StoreError::Cause::Damaged);
        }
    }
    // The full check: the quick one misses rows out of key order, where a lookup misses the
    // row it wrote and a save would not read back. The store is small, so it costs little.
    std::string check = db_->QueryText("PRAGMA integrity_check");
    if (check != "ok") {
        throw StoreError("integrity check of " + file_.string() + " failed: " + check,
                         StoreError::Cause::Damaged);
    }
}

// Renames the damaged file within its folder so that file_ is free for a new store. The connection
// must already be closed. When the rename fails this throws, the old file keeps its name and no
// new store is started.
void KeyValueStore::MoveAside(const std::string& reason) {
    std::string suffix = ".corrupt-" + std::to_string(UtcClock::NowTicks());
    std::filesystem::path target = file_.string() + suffix;
    std::error_code error;
    std::filesystem::rename(file_, target, error);
    if (error) {
        throw StoreError("cannot rename the unreadable store " + file_.string() +
                         " aside: " + error.message() + " (" + reason + ")");
    }
    // The journal files belong to the damaged database; keep them with it.
    for (const char* journal : {"-wal", "-shm"}) {
        // The tick suffix goes after the journal's name: with ticks 5, store.sqlite becomes
        // store.sqlite.corrupt-5 and its log store.sqlite-wal.corrupt-5. Left in place, the old
        // log would carry the very name SQLite looks for beside the new database.
        std::filesystem::path from = file_.string() + journal;
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, file_.string() + journal + suffix, error);
        }
    }
    setAside_ = target;
    Log::Warning("Store " + file_.string() + " is unreadable (" + reason + "); moved to " +
                 target.string() + ", starting a new store");
}

// Leaves the `get` statement on the found row for the caller to read its column. The getters
// therefore create their Use object before calling this and keep it until the value has been read.
bool KeyValueStore::Find(std::string_view key) {
    if (!statements_) {
        return false;
    }
    statements_->get.BindText(1, key);
    return statements_->get.Step();
}

// Null means nothing is waiting for this key and the database decides. A pointer to std::monostate
// means a deletion is waiting, which callers must treat as absent without asking the database. The
// pointer is good until pending_ changes, and a successful Flush clears it.
const KeyValueStore::Value* KeyValueStore::Pending(std::string_view key) const {
    auto found = pending_.find(key);
    return found == pending_.end() ? nullptr : &found->second;
}

// A pending deletion answers false even while the row is still in the file.
bool KeyValueStore::HasKey(std::string_view key) {
    if (const Value* pending = Pending(key)) {
        return !std::holds_alternative<std::monostate>(*pending);
    }
    if (!statements_) {
        return false;
    }
    SqliteStatement::Use use(statements_->has);
    statements_->has.BindText(1, key);
    return statements_->has.Step();
}

// Recorded like a value, so a deletion that fails is also kept and retried. Deleting an absent key
// matches no row and is no error.
void KeyValueStore::DeleteKey(std::string_view key) {
    Write(key, std::monostate{});
}

// A pending value decides alone, even when its kind is wrong. With 7 stored and the text "x"
// pending, GetInt(key, 3) gives 3, the same answer as after the text has been written.
int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) {
    if (const Value* pending = Pending(key)) {
        const auto* value = std::get_if<int64_t>(pending);
        return value ? *value : defaultValue;
    }
    if (!statements_) {
        return defaultValue;
    }
    SqliteStatement::Use use(statements_->get);
    if (!Find(key) || statements_->get.ColumnType(0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    return statements_->get.ColumnInt64(0);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    if (const Value* pending = Pending(key)) {
        const auto* value = std::get_if<double>(pending);
        return value ? static_cast<float>(*value) : defaultValue;
    }
    if (!statements_) {
        return defaultValue;
    }
    SqliteStatement::Use use(statements_->get);
    // An entry written with SetInt is stored as INTEGER, so it gives the default here and is not
    // converted.
    if (!Find(key) || statements_->get.ColumnType(0) != SQLITE_FLOAT) {
        return defaultValue;
    }
    return static_cast<float>(statements_->get.ColumnDouble(0));
}

// An empty optional covers both an absent key and an entry of another kind; the overload below
// turns either into its default.
std::optional<std::string> KeyValueStore::GetString(std::string_view key) {
    if (const Value* pending = Pending(key)) {
        const auto* value = std::get_if<std::string>(pending);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    if (!statements_) {
        return std::nullopt;
    }
    SqliteStatement::Use use(statements_->get);
    if (!Find(key) || statements_->get.ColumnType(0) != SQLITE_TEXT) {
        return std::nullopt;
    }
    return statements_->get.ColumnText(0);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = GetString(key);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
    Write(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    // Every float is exactly representable as a double, so the cast back in GetFloat returns the
    // value that was set.
    Write(key, static_cast<double>(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

// The value enters pending_ before the disk is tried, so a failure in Flush cannot lose it. A
// second write to the same key replaces the pending one, and the latest value is what gets
// written.
void KeyValueStore::Write(std::string_view key, Value value) {
    if (options_.readOnly) {
        throw ReadOnlyError(file_);
    }
    pending_.insert_or_assign(std::string(key), std::move(value));
    Flush();
}

// The inner try gives a full disk one more chance; the outer one records whatever failure is left,
// whether from the first attempt, the checkpoint or the second attempt. WritePending rolls back a
// failed transaction, so the second call can start again from the whole of pending_.
void KeyValueStore::Flush() {
    try {
        try {
            WritePending();
        } catch (const StoreError& e) {
            // Most of a full disk may be this store's own journal: hand it back and try once
            // more.
            if (!IsDiskFull(e)) {
                throw;
            }
            // Copies the log into the database and cuts the log file to zero length, which returns
            // its space to the disk.
            db_->QueryText("PRAGMA wal_checkpoint(TRUNCATE)");
            WritePending();
        }
    } catch (const StoreError& e) {
        // Logs the first failure of a run only; repeated retries refresh the reason without
        // filling the log. A success resets writeFailure_, so a later failure is logged again.
        bool first = !writeFailure_;
        writeFailure_ = e.what();
        if (first) {
            Log::Error("Cannot write the save " + file_.string() + " (" + e.what() + "); " +
                       std::to_string(pending_.size()) +
                       " entries kept in memory until a write succeeds");
        }
        throw;
    }
    // Cleared only now that the values are committed; from here on the lookups find them in the
    // database.
    pending_.clear();
    if (writeFailure_) {
        writeFailure_.reset();
        Log::Info("The save " + file_.string() + " is written again");
    }
}

// One statement in autocommit mode is one transaction; with synchronous=FULL its commit is
// synced before sqlite3_step returns. Several pending values go in one transaction.
void KeyValueStore::WritePending() {
    // With nothing left over from a failure, the map holds just the value Write added and
    // autocommit is enough. If "a" failed earlier and "b" is written now, both go in one
    // transaction and reach the disk together or not at all.
    bool several = pending_.size() > 1;
    if (several) {
        db_->Exec("BEGIN IMMEDIATE");
    }
    try {
        for (const auto& [key, value] : pending_) {
            if (std::holds_alternative<std::monostate>(value)) {
                SqliteStatement::Use use(statements_->remove);
                statements_->remove.BindText(1, key);
                statements_->remove.Step();
                continue;
            }
            SqliteStatement::Use use(statements_->set);
            statements_->set.BindText(1, key);
            if (const auto* i = std::get_if<int64_t>(&value)) {
                statements_->set.BindInt64(2, *i);
            } else if (const auto* d = std::get_if<double>(&value)) {
                statements_->set.BindDouble(2, *d);
            } else {
                statements_->set.BindText(2, std::get<std::string>(value));
            }
            statements_->set.Step();
        }
        if (several) {
            // Each Use object has ended with its loop pass, before the commit.
            db_->Exec("COMMIT");
        }
        PersistentStorage::Changed();
    } catch (const StoreError&) {
        // SQLite rolls back by itself after some errors, such as a full disk, and a second
        // ROLLBACK would then be an error. The plain sqlite3_exec ignores a failing rollback, so
        // the exception that reaches Flush is the original one.
        if (sqlite3_get_autocommit(db_->Handle()) == 0) {
            sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

// For callers that poll: Flush has already stored the reason in writeFailure_ and kept the values,
// so the exception can be turned into false.
bool KeyValueStore::RetryPendingWrites() {
    if (pending_.empty()) {
        return true;
    }
    try {
        Flush();
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

// A source that is pending is copied from memory, since its row in the file is older or missing.
// Otherwise SQLite copies the row itself, which keeps kinds that Value cannot hold, such as a
// blob.
bool KeyValueStore::CopyEntry(std::string_view from, std::string_view to) {
    if (const Value* pending = Pending(from)) {
        if (std::holds_alternative<std::monostate>(*pending)) {
            return false;
        }
        // Passes a copy, because the source's own pending entry must still be written under its
        // key, and a successful Flush clears the map that `pending` points into.
        Write(to, Value(*pending));
        return true;
    }
    if (options_.readOnly) {
        throw ReadOnlyError(file_);
    }
    SqliteStatement::Use use(statements_->copy);
    statements_->copy.BindText(1, from);
    statements_->copy.BindText(2, to);
    statements_->copy.Step();
    PersistentStorage::Changed();
    // One row changed means the source existed; no row selected leaves the count at 0.
    return sqlite3_changes(db_->Handle()) > 0;
}

// For a pending value Literal builds the text in C++; for a stored one SQLite's quote() does.
std::optional<std::string> KeyValueStore::ValueLiteral(std::string_view key) {
    if (const Value* pending = Pending(key)) {
        if (std::holds_alternative<std::monostate>(*pending)) {
            return std::nullopt;
        }
        return Literal(*pending);
    }
    if (!statements_) {
        return std::nullopt;
    }
    SqliteStatement::Use use(statements_->literal);
    statements_->literal.BindText(1, key);
    if (!statements_->literal.Step()) {
        return std::nullopt;
    }
    return statements_->literal.ColumnText(0);
}

std::vector<std::string> KeyValueStore::KeysWithPrefix(std::string_view prefix) {
    std::vector<std::string> keys;
    if (statements_) {
        SqliteStatement::Use use(statements_->prefix);
        statements_->prefix.BindText(1, prefix);
        while (statements_->prefix.Step()) {
            keys.push_back(statements_->prefix.ColumnText(0));
        }
    }
    for (const auto& [key, value] : pending_) {
        if (!key.starts_with(prefix)) {
            continue;
        }
        // Works because SQLite's default text order compares bytes, as std::string does; a
        // different collation in the query would break this search.
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        bool listed = at != keys.end() && *at == key;
        if (std::holds_alternative<std::monostate>(value)) {
            if (listed) {
                keys.erase(at);
            }
        } else if (!listed) {
            keys.insert(at, key);
        }
    }
    return keys;
}

void KeyValueStore::SetDurable(bool durable) {
    db_->Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

// The reference is good until CloseShared. If the constructor throws, the slot stays empty and the
// next call tries again.
KeyValueStore& KeyValueStore::Shared() {
    SharedState& shared = SharedSlot();
    if (!shared.store) {
        shared.store =
            std::make_unique<KeyValueStore>(Device::DataFolder() / FILE_NAME, shared.options);
    }
    return *shared.store;
}

KeyValueStore* KeyValueStore::SharedIfOpen() {
    return SharedSlot().store.get();
}

// Has no effect on a store that is already open; it takes its options when it is built.
void KeyValueStore::UseForShared(OpenOptions options) {
    SharedSlot().options = std::move(options);
}

void KeyValueStore::CloseShared() {
    SharedSlot().store.reset();
}

}  // namespace platform
