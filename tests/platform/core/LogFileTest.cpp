// The data folder's log rotates as the analytics files do: a run that logs without end (a
// helper's flood, a fault logged every frame) keeps at most two files of about the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log/Log.h"
#include "platform/log/RotatingFile.h"
#include "platform/store/ScratchFolder.h"

namespace platform {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFileTest, TheLogRotatesAtItsLimitKeepingOnePreviousFile) {
    ScratchFolder folder;
    const std::filesystem::path path = folder.Path() / "logs" / "game.log";
    Log::SetStderrEnabled(false);
    {
        LogFile file(path.string(), 1000);
        ASSERT_TRUE(file.IsOpen());
        for (int i = 0; i < 500; ++i) {
            Log::Info("line " + std::to_string(i) + std::string(40, '.'));
        }
    }
    Log::SetStderrEnabled(true);
    const std::string current = ReadAll(path);
    const std::string previous = ReadAll(RotatingFile::PreviousPath(path));
    EXPECT_LE(current.size(), 1000u);
    EXPECT_LE(previous.size(), 1000u);
    EXPECT_GT(previous.size(), 900u);
    EXPECT_NE(current.find("[info] line 499"), std::string::npos);
    EXPECT_EQ(previous.find("[info] line 0."), std::string::npos) << "long gone";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(LogFileTest, ALogThatCannotBeOpenedIsNotRegistered) {
    ScratchFolder folder;
    std::ofstream(folder.Path() / "file") << "x";
    LogFile file((folder.Path() / "file" / "game.log").string());
    EXPECT_FALSE(file.IsOpen());
    Log::SetStderrEnabled(false);
    Log::Info("goes nowhere, and nothing breaks");
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace platform
