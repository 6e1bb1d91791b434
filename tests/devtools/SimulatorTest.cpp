/*
 * Runs the simulator twice with the same levels and seed, and requires identical text and a win on
 * the first and last level.
 */
#include "devtools/Simulator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/device/Device.h"

namespace {

TEST(SimulatorTest, PlaysTheFirstLevelsTheSameWayForTheSameSeed) {
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    std::ostringstream first;
    std::ostringstream second;
    ASSERT_EQ(RunSimulate(2, 4, 7, first), 0) << first.str();
    ASSERT_EQ(RunSimulate(2, 4, 7, second), 0) << second.str();
    EXPECT_EQ(first.str(), second.str());
    std::istringstream lines(first.str());
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) {
        got.push_back(line);
    }
    // Both ends of the range count: levels 2 to 4 give three lines. rfind with position 0 matches
    // only at the start of a line.
    ASSERT_EQ(got.size(), 3u) << first.str();
    EXPECT_EQ(got[0].rfind("level 2: win, retries ", 0), 0u) << got[0];
    EXPECT_EQ(got[2].rfind("level 4: win, retries ", 0), 0u) << got[2];
    EXPECT_NE(got[2].find(", army M"), std::string::npos) << got[2];
}

}  // namespace
