/*
 * Wraps a prepared statement: bind the parameters, call Step, read columns while it gives true,
 * then Reset, which Use does at the end of a scope. A failed prepare, bind or step ends in Fail,
 * which turns the connection's last error into a StoreError with a cause from CauseOf. The
 * connection pointer is borrowed and must stay open while the statement is in use.
 */
#include "platform/store/SqliteStatement.h"

#include <sqlite3.h>

#include "platform/store/StoreError.h"

namespace platform {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement_.reset(raw);
    if (rc != SQLITE_OK) {
        Fail("prepare");
    }
}

StoreError::Cause SqliteStatement::CauseOf(int code) {
    // The low byte is the primary code and the rest is detail: SQLITE_BUSY_SNAPSHOT is 517, and
    // 517 & 0xFF is 5, SQLITE_BUSY.
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreError::Cause::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreError::Cause::Busy;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return StoreError::Cause::Unwritable;
        default:
            return StoreError::Cause::Failed;
    }
}

// Reads the last error from the connection, so it must come before any other SQLite call on db_.
void SqliteStatement::Fail(const char* what) const {
    std::string message = sqlite3_errmsg(db_);
    StoreError::Cause cause = CauseOf(sqlite3_extended_errcode(db_));
    // A header whose schema format no SQLite ever wrote comes back as a plain error with this
    // fixed text: the file is damaged, not the environment.
    if (cause == StoreError::Cause::Failed && message == "unsupported file format") {
        cause = StoreError::Cause::Damaged;
    }
    throw StoreError(std::string("SQLite ") + what + ": " + message, cause);
}

void SqliteStatement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not live until Step.
    if (sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        Fail("bind");
    }
}

void SqliteStatement::BindInt64(int index, int64_t value) {
    if (sqlite3_bind_int64(statement_.get(), index, value) != SQLITE_OK) {
        Fail("bind");
    }
}

void SqliteStatement::BindDouble(int index, double value) {
    if (sqlite3_bind_double(statement_.get(), index, value) != SQLITE_OK) {
        Fail("bind");
    }
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    Fail("step");
}

void SqliteStatement::Reset() {
    // A SELECT left on a row keeps its read transaction open, and SQLite refuses new bindings
    // until the reset.
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(statement_.get(), column);
}

int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(statement_.get(), column);
    // Asked after the text, as sqlite3_column_text may convert the value and the count must be
    // that of the UTF-8 form. A NULL value gives an empty string.
    int size = sqlite3_column_bytes(statement_.get(), column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                : std::string();
}

}  // namespace platform
