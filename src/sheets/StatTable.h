#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// The class-level table behind a stat sheet row type: one installed table per row type,
// replaced whole by a load so readers of the old one are left alone.
template <class Row>
class StatTable {
public:
    using Dictionary = std::map<int32_t, Row>;

    // The row of `level`; std::out_of_range naming the sheet when the table has none.
    static Row Get(int32_t level, const char* sheetName) {
        const Dictionary& table = *Installed();
        auto row = table.find(level);
        if (row == table.end()) {
            throw std::out_of_range(std::string("the ") + sheetName +
                                    " sheet has no row for level " + std::to_string(level));
        }
        return row->second;
    }
    static std::shared_ptr<Dictionary> GetDictionary() { return Installed(); }
    static void SetDictionary(std::shared_ptr<Dictionary> table) {
        Installed() = table ? std::move(table) : std::make_shared<Dictionary>();
    }

private:
    static std::shared_ptr<Dictionary>& Installed() {
        static std::shared_ptr<Dictionary> table = std::make_shared<Dictionary>();
        return table;
    }
};

// A row's "level": an integer that fits 32 bits, else a JSON type or range error.
int32_t ReadSheetLevel(const nlohmann::ordered_json& row);
