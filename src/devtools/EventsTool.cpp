/*
 * Turns the analytics log, one JSON object a line, into a printed table. Run reads the rotated
 * file before the current one to keep the rows in written order, and ToRow makes four cells of
 * each line. Lines that cannot be used are counted and reported below the table, and the exit code
 * stays 0.
 */
#include "devtools/EventsTool.h"

#include "devtools/TextTable.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/analytics/RotatingFile.h"

namespace {

using Json = nlohmann::ordered_json;
using Row = std::array<std::string, 4>;

// Strings keep their quotes, so the text "5" and the number 5 look different in the table.
std::string ValueText(const Json& v) {
    if (!v.is_string()) {
        return v.dump();
    }
    // Appended piece by piece: g++ 12 at -O3 flags a concatenation here by mistake.
    std::string text(1, '"');
    text.append(v.get<std::string>());
    text.push_back('"');
    return text;
}

Row ToRow(const Json& line) {
    std::string parameters;
    // The key is checked first because [] on a const JSON object requires it to exist. Parameters
    // {"level":3,"mode":"a"} become level=3 mode="a", in the order of the file.
    if (line.contains("parameters") && line["parameters"].is_object()) {
        for (const auto& [name, value] : line["parameters"].items()) {
            if (!parameters.empty()) {
                parameters.push_back(' ');
            }
            parameters.append(name);
            parameters.push_back('=');
            parameters.append(ValueText(value));
        }
    }
    std::string ml = "-";
    if (line.contains("properties") && line["properties"].is_object() &&
        line["properties"].contains("ml")) {
        const Json& v = line["properties"]["ml"];
        ml = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return {line.value("time", "?"), line.value("name", "?"), parameters, ml};
}

}  // namespace

int EventsTool::Run(const std::filesystem::path& dataFolder, std::optional<int> tail,
                    std::ostream& out) {
    const std::filesystem::path current = dataFolder / platform::LocalAnalyticsService::EVENTS_FILE;
    std::deque<Row> rows;
    int unreadable = 0;
    for (const std::filesystem::path& file :
         {platform::RotatingFile::PreviousPath(current), current}) {
        // A file that does not exist gives no lines, so a log that was never rotated needs no
        // special case.
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty()) {
                continue;
            }
            // With exceptions turned off, a bad line comes back as discarded. Valid JSON that is
            // no object, such as 5, is skipped as well, because ToRow looks values up by key.
            Json line = Json::parse(text, nullptr, false);
            if (line.is_discarded() || !line.is_object()) {
                ++unreadable;
                continue;
            }
            rows.push_back(ToRow(line));
            // Trimming while reading holds at most one row more than asked for, and the count
            // spans both files: with a tail of 2 and five events, the fourth and fifth remain.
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
        out << unreadable << " line(s) were not JSON and were skipped\n";
    }
    return 0;
}
