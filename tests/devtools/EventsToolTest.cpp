// `merge-arena events` reads a file other programs may have written: every line that is JSON
// is shown whatever its fields hold, and nothing in it reaches the terminal raw.
#include "devtools/EventsTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/analytics/LocalAnalyticsService.h"
#include "platform/store/ScratchFolder.h"

namespace {

TEST(EventsToolTest, LinesOfOtherTypesAreShownAndControlCharactersEscaped) {
    ScratchFolder folder;
    {
        std::ofstream events(folder.Path() / platform::LocalAnalyticsService::EVENTS_FILE);
        events << R"({"time":"2027-01-01T00:00:00.000Z","name":"first","parameters":{"level":3}})"
               << "\n"
               // A valid line whose fields are of other types than the game writes.
               << R"({"time":5,"name":["x"],"parameters":[1],"properties":{"ml":{"a":1}}})"
               << "\n"
               << R"({"time":"t","name":"\u001b[2J\u001b[31mred","parameters":{"k\n":"\u0007"}})"
               << "\n"
               << std::string(100000, '[') << std::string(100000, ']') << "\n"
               << "not json\n"
               << R"({"time":"2027-01-01T00:00:02.000Z","name":"last","parameters":{}})"
               << "\n";
    }
    std::ostringstream out;
    EXPECT_EQ(EventsTool::Run(folder.Path(), std::nullopt, out), 0);
    const std::string table = out.str();
    for (const char* shown :
         {"first", "level=3", R"(["x"])", R"({"a":1})", R"(\x1b[2J\x1b[31mred)", R"(k\x0a="\x07")",
          "last", "2 line(s) were not JSON (or nested too deep) and were skipped"}) {
        EXPECT_NE(table.find(shown), std::string::npos) << shown << " in\n" << table;
    }
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\n') {
            EXPECT_EQ(table.find(c), std::string::npos) << "control character " << int(c);
        }
    }
}

}  // namespace
