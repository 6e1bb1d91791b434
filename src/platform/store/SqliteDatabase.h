#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

// An open SQLite connection; closed when it goes.
class SqliteDatabase {
public:
    // Opens (creating if needed, unless `readOnly`); throws StoreError when SQLite cannot. A
    // lock held by another connection is waited for up to `busyTimeout` before a statement
    // fails as busy. `vfs` names a registered SQLite VFS; empty for the default.
    SqliteDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                   bool readOnly = false, const std::string& vfs = {});

    sqlite3* Handle() const { return db_.get(); }
    // SQLite opened the file read-only (it does so quietly when the file cannot be written).
    bool ReadOnly() const;
    // Runs SQL without parameters (pragmas, schema); throws StoreError.
    void Exec(std::string_view sql);
    // The first column of the first row of a query without parameters, as text.
    std::string QueryText(std::string_view sql);

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace platform
