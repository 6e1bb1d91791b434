// The game's sprite atlas comes from the merge-arena-sprites helper when the cache is stale:
// the same picture as drawn in-process, the same error for a broken SVG, and a logged error
// (not a crash) when the helper cannot do its work.
#include "app/SpriteBaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/StopSignal.h"
#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/svg/SvgRasteriser.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using platform::DataError;
using platform::LogCapture;
using platform::LogLevel;
using platform::SpriteAtlas;

const char* const kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                            R"(<rect x="0" y="0" width="40" height="20" fill="#ff0000"/></svg>)";
const char* const kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
                          R"(<circle cx="15" cy="15" r="12" fill="#00ff80"/></svg>)";

fs::path Helper() {
    return fs::path(MA_BINARY_DIR) / SpriteBaker::HELPER;
}

struct SpriteBakerTest : ::testing::Test {
    fs::path root, folder, cache;

    void SetUp() override {
        root = fs::path(MA_BINARY_DIR) / "sprite-baker-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        folder = root / "ui";
        cache = root / "cache";
        fs::create_directories(folder);
        std::ofstream(folder / "square.svg") << kSquare;
        std::ofstream(folder / "disc.svg") << kDisc;
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(SpriteBakerTest, TheHelperDrawsWhatTheGameWouldAndLeavesItInTheCache) {
    // A scale whose shortest decimal is long: the helper must key the cache on the same float.
    const float scale = 2.0f / 3.0f;
    const SpriteAtlas drawn =
        SpriteAtlas::Load(folder, scale, {}, platform::SvgRasteriser::Rasterise);
    const SpriteAtlas baked = SpriteBaker::Load(folder, scale, cache, Helper());
    EXPECT_TRUE(baked.FromCache());
    EXPECT_EQ(baked.Picture().Data(), drawn.Picture().Data());
    ASSERT_EQ(baked.Sprites().size(), 2u);
    EXPECT_EQ(baked.Find("disc")->uv, drawn.Find("disc")->uv);
    EXPECT_EQ(baked.Find("disc")->size, glm::vec2(30, 30));
    // Next start: read from the cache, no helper needed.
    const SpriteAtlas again = SpriteBaker::Load(folder, scale, cache, root / "no-such-helper");
    EXPECT_EQ(again.Picture().Data(), drawn.Picture().Data());
}

TEST_F(SpriteBakerTest, ABrokenSvgIsTheSameDataErrorAsInProcess) {
    const fs::path broken = folder / "broken.svg";
    std::ofstream(broken) << "<svg";
    std::string inProcess;
    try {
        SpriteAtlas::Load(folder, 1.0f, {}, platform::SvgRasteriser::Rasterise);
    } catch (const DataError& e) {
        inProcess = e.what();
    }
    ASSERT_FALSE(inProcess.empty());
    try {
        SpriteBaker::Load(folder, 1.0f, cache, Helper());
        ADD_FAILURE() << "a broken SVG loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), broken.string());
        EXPECT_EQ(std::string(e.what()), inProcess);
    }
}

TEST_F(SpriteBakerTest, ACacheThatTakesNothingIsDrawnThroughAScratchFolder) {
    // A cache "folder" under a plain file cannot be made, not even by root.
    std::ofstream(root / "file") << "x";
    LogCapture log;
    platform::Log::SetStderrEnabled(false);
    const fs::path unwritable = root / "file" / "cache";
    const SpriteAtlas baked = SpriteBaker::Load(folder, 1.0f, unwritable, Helper());
    platform::Log::SetStderrEnabled(true);
    EXPECT_EQ(baked.Sprites().size(), 2u);
    EXPECT_FALSE(baked.Picture().Empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "SpriteAtlas: cannot write the cache " + unwritable.string()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SpriteBakerTest, AMissingOrFailingHelperIsLoggedAndLeavesNoPictures) {
    struct Case {
        const char* name;
        fs::path helper;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", root / "no-such-helper", "SpriteAtlas: cannot run "},
        // Not the helper at all: a program that fails on the helper's arguments.
        {"failing", "/bin/false", "SpriteAtlas: false failed with 1"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        platform::Log::SetStderrEnabled(false);
        const SpriteAtlas baked = SpriteBaker::Load(folder, 1.0f, cache, c.helper);
        platform::Log::SetStderrEnabled(true);
        EXPECT_TRUE(baked.Sprites().empty()) << c.name;
        EXPECT_TRUE(baked.Picture().Empty()) << c.name;
        EXPECT_EQ(log.Count(c.logged), 1u) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    }
}

// A helper that hangs is killed at its deadline and the game goes on without pictures; one
// that floods its standard error leaves a bounded line in the log.
TEST_F(SpriteBakerTest, AHangingOrFloodingHelperIsCutShort) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        const char* script;
        const char* logged;
        size_t longestLine;
    };
    const Case cases[] = {
        {"hangs", "#!/bin/sh\nsleep 600\n",
         "SpriteAtlas: sleeper did not finish within 300 ms and was killed", 200},
        {"exits, its child holding stderr", "#!/bin/sh\nsleep 600 &\nexit 3\n",
         "SpriteAtlas: sleeper failed with 3", 200},
        {"floods", "#!/bin/sh\nhead -c 30000000 /dev/zero | tr '\\0' x >&2\nexit 1\n",
         "SpriteAtlas: sleeper wrote 29983616 more bytes to its standard error",
         SpriteBaker::MAX_HELPER_ERRORS + 100},
    };
    for (const Case& c : cases) {
        const fs::path helper = root / "sleeper";
        std::ofstream(helper, std::ios::trunc) << c.script;
        fs::permissions(helper, fs::perms::owner_all);
        LogCapture log;
        platform::Log::SetStderrEnabled(false);
        const SpriteAtlas baked = SpriteBaker::Load(folder, 1.0f, cache, helper, 300ms);
        platform::Log::SetStderrEnabled(true);
        EXPECT_TRUE(baked.Sprites().empty()) << c.name;
        EXPECT_EQ(log.Count(c.logged), 1u) << c.name;
        size_t longest = 0;
        for (const LogCapture::Line& line : log.Lines()) {
            longest = std::max(longest, line.message.size());
        }
        EXPECT_LE(longest, c.longestLine) << c.name;
    }
}

// Ctrl+C or SIGTERM while the helper hangs: the helper is killed at once and the game goes
// on to its first frame, where the run loop sees the request and stops.
TEST_F(SpriteBakerTest, AStopSignalKillsAHangingHelper) {
    const fs::path helper = root / "sleeper";
    std::ofstream(helper, std::ios::trunc) << "#!/bin/sh\nsleep 600\n";
    fs::permissions(helper, fs::perms::owner_all);
    platform::StopSignal stop;
    std::raise(SIGTERM);
    ASSERT_TRUE(platform::StopSignal::Requested());
    LogCapture log;
    platform::Log::SetStderrEnabled(false);
    const SpriteAtlas baked = SpriteBaker::Load(folder, 1.0f, cache, helper, std::chrono::hours(1));
    platform::Log::SetStderrEnabled(true);
    platform::StopSignal::Clear();
    EXPECT_TRUE(baked.Sprites().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "SpriteAtlas: sleeper was stopped by a signal; no pictures"));
}

TEST(SpriteBakerScale, TextReadsBackAsTheSameFloat) {
    for (float scale : {0.5f, 2.0f / 3.0f, 1.0f / 1080.0f, 3.0e-5f, 1234.5678f}) {
        float read = 0.0f;
        ASSERT_TRUE(SpriteBaker::ParseScale(SpriteBaker::ScaleText(scale), read)) << scale;
        EXPECT_EQ(read, scale);
    }
    float untouched = 7.0f;
    for (const char* bad : {"", "abc", "0.5x", " 1"}) {
        EXPECT_FALSE(SpriteBaker::ParseScale(bad, untouched)) << bad;
    }
    EXPECT_EQ(untouched, 7.0f);
}

}  // namespace
}  // namespace app
