#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreError.h"
#include "platform/time/UtcClock.h"

namespace platform {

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
    SqliteStatement copy;
    SqliteStatement literal;
    SqliteStatement prefix;
};

namespace {

std::unique_ptr<KeyValueStore>& SharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), busyTimeout_(busyTimeout) {
    std::error_code ignored;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    Open();
}

// Statements go before the connection that made them.
KeyValueStore::~KeyValueStore() {
    statements_.reset();
    db_.reset();
}

void KeyValueStore::Open() {
    std::string reason;
    try {
        OpenChecked();
        return;
    } catch (const StoreError& e) {
        statements_.reset();
        db_.reset();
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
    OpenChecked();
}

void KeyValueStore::OpenChecked() {
    db_ = std::make_unique<SqliteDatabase>(file_, busyTimeout_);
    if (db_->ReadOnly()) {
        throw StoreError("SQLite opened it read-only", StoreError::Cause::Unwritable);
    }
    // A damaged header shows up on the first read, which the journal mode query is.
    std::string mode = db_->QueryText("PRAGMA journal_mode=WAL");
    if (mode != "wal") {
        throw StoreError("cannot switch " + file_.string() + " to WAL (journal mode " + mode + ")",
                         StoreError::Cause::Unwritable);
    }
    db_->Exec("PRAGMA synchronous=FULL");
    // The full check: the quick one misses rows out of key order, where a lookup misses the
    // row it wrote and a save would not read back. The store is small, so it costs little.
    std::string check = db_->QueryText("PRAGMA integrity_check");
    if (check != "ok") {
        throw StoreError("integrity check of " + file_.string() + " failed: " + check,
                         StoreError::Cause::Damaged);
    }
    // A write at once: a read-only file or a lock held elsewhere shows here, at the start,
    // rather than at the first save.
    db_->Exec("BEGIN IMMEDIATE");
    db_->Exec(
        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    db_->Exec("COMMIT");
    statements_ = std::make_unique<Statements>(db_->Handle());
}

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
        std::filesystem::path from = file_.string() + journal;
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, file_.string() + journal + suffix, error);
        }
    }
    setAside_ = target;
    Log::Warning("Store " + file_.string() + " is unreadable (" + reason + "); moved to " +
                 target.string() + ", starting a new store");
}

bool KeyValueStore::Find(std::string_view key) {
    statements_->get.BindText(1, key);
    return statements_->get.Step();
}

bool KeyValueStore::HasKey(std::string_view key) {
    SqliteStatement::Use use(statements_->has);
    statements_->has.BindText(1, key);
    return statements_->has.Step();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    SqliteStatement::Use use(statements_->remove);
    statements_->remove.BindText(1, key);
    statements_->remove.Step();
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) {
    SqliteStatement::Use use(statements_->get);
    if (!Find(key) || statements_->get.ColumnType(0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    return statements_->get.ColumnInt64(0);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    SqliteStatement::Use use(statements_->get);
    if (!Find(key) || statements_->get.ColumnType(0) != SQLITE_FLOAT) {
        return defaultValue;
    }
    return static_cast<float>(statements_->get.ColumnDouble(0));
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) {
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
    SqliteStatement::Use use(statements_->set);
    statements_->set.BindInt64(2, value);
    Write(key, statements_->set);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    SqliteStatement::Use use(statements_->set);
    statements_->set.BindDouble(2, value);
    Write(key, statements_->set);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    SqliteStatement::Use use(statements_->set);
    statements_->set.BindText(2, value);
    Write(key, statements_->set);
}

// One statement in autocommit mode is one transaction; with synchronous=FULL its commit is
// synced before sqlite3_step returns.
void KeyValueStore::Write(std::string_view key, SqliteStatement& bound) {
    bound.BindText(1, key);
    bound.Step();
}

bool KeyValueStore::CopyEntry(std::string_view from, std::string_view to) {
    SqliteStatement::Use use(statements_->copy);
    statements_->copy.BindText(1, from);
    statements_->copy.BindText(2, to);
    statements_->copy.Step();
    return sqlite3_changes(db_->Handle()) > 0;
}

std::optional<std::string> KeyValueStore::ValueLiteral(std::string_view key) {
    SqliteStatement::Use use(statements_->literal);
    statements_->literal.BindText(1, key);
    if (!statements_->literal.Step()) {
        return std::nullopt;
    }
    return statements_->literal.ColumnText(0);
}

std::vector<std::string> KeyValueStore::KeysWithPrefix(std::string_view prefix) {
    SqliteStatement::Use use(statements_->prefix);
    statements_->prefix.BindText(1, prefix);
    std::vector<std::string> keys;
    while (statements_->prefix.Step()) {
        keys.push_back(statements_->prefix.ColumnText(0));
    }
    return keys;
}

void KeyValueStore::SetDurable(bool durable) {
    db_->Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

KeyValueStore& KeyValueStore::Shared() {
    std::unique_ptr<KeyValueStore>& store = SharedStore();
    if (!store) {
        store = std::make_unique<KeyValueStore>(Device::DataFolder() / FILE_NAME);
    }
    return *store;
}

void KeyValueStore::CloseShared() {
    SharedStore().reset();
}

}  // namespace platform
