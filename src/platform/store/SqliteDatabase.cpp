#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <system_error>

#include "platform/store/SqliteStatement.h"
#include "platform/store/StoreError.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// "file:" + the path with the characters a URI gives a meaning escaped.
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

void SqliteDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file,
                               std::chrono::milliseconds busyTimeout, bool readOnly,
                               const std::string& vfs) {
    sqlite3* raw = nullptr;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (readOnly && vfs.empty() && !Exists(name + "-wal") && !Exists(name + "-shm")) {
        // A reader of a WAL database makes its -wal and -shm files and cannot remove them.
        // Without them no copy is writing, and the file holds everything: read it as it is.
        name = ImmutableUri(name);
        flags |= SQLITE_OPEN_URI;
    }
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, vfs.empty() ? nullptr : vfs.c_str());
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        throw StoreError("cannot open " + file.string() + ": " + message,
                         SqliteStatement::CauseOf(rc));
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout.count()));
}

// Only the first statement in the text runs; SQLite does not compile what follows it.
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
