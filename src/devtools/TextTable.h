#pragma once

#include <ostream>
#include <string>
#include <vector>

// Columns of text padded to their widest cell, for the developer commands' listings.
class TextTable {
public:
    explicit TextTable(std::vector<std::string> header) : header_(std::move(header)) {}

    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    bool Empty() const { return rows_.empty(); }
    // The header, a rule under it when `rule`, then every row.
    void Print(std::ostream& out, bool rule = false) const;

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};
