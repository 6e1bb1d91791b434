#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A prepared SQLite statement. Values go in through bound parameters only.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);

    void BindText(int index, std::string_view text);
    void BindInt64(int index, int64_t value);
    void BindDouble(int index, double value);
    // True while a row is ready; throws StoreError on failure.
    bool Step();
    // Ready for the next use: clears the result and the bindings.
    void Reset();

    // What an SQLite result code means for the store.
    static StoreError::Cause CauseOf(int code);

    int ColumnType(int column) const;
    int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

    // Resets the statement when the scope ends, whatever happened in it.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : statement_(statement) {}
        ~Use() { statement_.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& statement_;
    };

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    [[noreturn]] void Fail(const char* what) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

}  // namespace platform
