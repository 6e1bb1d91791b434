#include "devtools/EventsTool.h"

#include "devtools/TextTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/json/JsonText.h"
#include "platform/log/RotatingFile.h"

namespace {

using Json = nlohmann::ordered_json;
using Row = std::array<std::string, 4>;

// Control characters go out escaped: a line of the file must not move the terminal's cursor,
// clear its screen or break the table.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out.append(escaped);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Any JSON value as one cell: a string as it is (quoted when `quoted`), anything else as JSON.
std::string CellText(const Json& v, bool quoted) {
    if (!v.is_string()) {
        return Printable(v.dump());
    }
    // Appended piece by piece: g++ 12 at -O3 flags a concatenation here by mistake.
    std::string text;
    if (quoted) {
        text.push_back('"');
    }
    text.append(Printable(v.get_ref<const std::string&>()));
    if (quoted) {
        text.push_back('"');
    }
    return text;
}

// A field of any type reads as text: a line the game did not write is shown, never a stop.
std::string Field(const Json& object, const char* name, const char* absent) {
    auto it = object.find(name);
    return it == object.end() ? std::string(absent) : CellText(*it, false);
}

Row ToRow(const Json& line) {
    std::string parameters;
    if (auto p = line.find("parameters"); p != line.end() && p->is_object()) {
        for (const auto& [name, value] : p->items()) {
            if (!parameters.empty()) {
                parameters.push_back(' ');
            }
            parameters.append(Printable(name));
            parameters.push_back('=');
            parameters.append(CellText(value, true));
        }
    }
    std::string ml = "-";
    if (auto p = line.find("properties"); p != line.end() && p->is_object()) {
        ml = Field(*p, "ml", "-");
    }
    return {Field(line, "time", "?"), Field(line, "name", "?"), parameters, ml};
}

}  // namespace

int EventsTool::Run(const std::filesystem::path& dataFolder, std::optional<int> tail,
                    std::ostream& out) {
    const std::filesystem::path current = dataFolder / platform::LocalAnalyticsService::EVENTS_FILE;
    std::deque<Row> rows;
    int unreadable = 0;
    for (const std::filesystem::path& file :
         {platform::RotatingFile::PreviousPath(current), current}) {
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty()) {
                continue;
            }
            std::optional<Json> line = platform::JsonText::TryParse(text);
            if (!line || !line->is_object()) {
                ++unreadable;
                continue;
            }
            rows.push_back(ToRow(*line));
            if (tail && static_cast<int>(rows.size()) > *tail) {
                rows.pop_front();
            }
        }
    }
    if (rows.empty()) {
        out << "No analytics events in " << current.string() << "\n";
    } else {
        TextTable table({"time (UTC)", "event", "parameters", "ml"});
        for (const Row& r : rows) {
            table.Add({r.begin(), r.end()});
        }
        table.Print(out, true);
    }
    if (unreadable > 0) {
        out << unreadable << " line(s) were not JSON (or nested too deep) and were skipped\n";
    }
    return 0;
}
