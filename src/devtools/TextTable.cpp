/*
 * Measures every column over the header and rows first, then writes each line padded to those
 * widths.
 */
#include "devtools/TextTable.h"

#include <algorithm>

void TextTable::Print(std::ostream& out, bool rule) const {
    std::vector<size_t> width(header_.size(), 0);
    for (size_t c = 0; c < header_.size(); ++c) {
        width[c] = header_[c].size();
        for (const auto& r : rows_) {
            if (c < r.size()) {
                width[c] = std::max(width[c], r[c].size());
            }
        }
    }
    auto print = [&](const std::vector<std::string>& r) {
        for (size_t c = 0; c < width.size(); ++c) {
            // A row shorter than the header gets empty cells; cells beyond the header's columns
            // are dropped.
            const std::string cell = c < r.size() ? r[c] : std::string();
            out << cell;
            if (c + 1 < width.size()) {
                // Width 5 and a 3-byte cell give 5 - 3 + 2 = 4 spaces; the last column is never
                // padded.
                out << std::string(width[c] - cell.size() + 2, ' ');
            }
        }
        out << "\n";
    };
    print(header_);
    if (rule) {
        std::vector<std::string> line;
        line.reserve(width.size());
        for (size_t w : width) {
            line.emplace_back(w, '-');
        }
        print(line);
    }
    for (const auto& r : rows_) {
        print(r);
    }
}
