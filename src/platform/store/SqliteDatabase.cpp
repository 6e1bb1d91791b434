#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreError.h"

namespace platform {

void SqliteDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file,
                               std::chrono::milliseconds busyTimeout, bool readOnly,
                               const std::string& vfs) {
    sqlite3* raw = nullptr;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    int rc =
        sqlite3_open_v2(file.string().c_str(), &raw, flags, vfs.empty() ? nullptr : vfs.c_str());
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw StoreError("cannot open " + file.string() + ": " + message,
                         SqliteStatement::CauseOf(rc));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
}

void SqliteDatabase::Exec(std::string_view sql) {
    SqliteStatement statement(db_.get(), sql);
    while (statement.Step()) {
    }
}

bool SqliteDatabase::ReadOnly() const {
    return sqlite3_db_readonly(db_.get(), "main") == 1;
}

std::string SqliteDatabase::QueryText(std::string_view sql) {
    SqliteStatement statement(db_.get(), sql);
    return statement.Step() ? statement.ColumnText(0) : std::string();
}

}  // namespace platform
