// The launch picture in the real program's window (off-screen): the first start keeps its
// first frame, the next start shows that very picture before anything else is set up, and a
// picture that is damaged or was made with other options is not shown but replaced.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/LaunchPicture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<unsigned char> Pixels(const fs::path& png, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        return {};
    }
    std::vector<unsigned char> out(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return out;
}

struct LaunchPictureWindow : ::testing::Test {
    fs::path dir;
    fs::path data;
    std::string log;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ma-launch-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        data = dir / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Picture() const { return data / "cache" / "launch-540x960.picture"; }

    // One frame in the window; `log` holds what this run added to the game's log.
    int Start(const std::string& arguments) {
        const std::string before = ReadText(data / "merge-arena.log");
        const std::string command =
            std::string(
                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                "ASAN_OPTIONS=detect_leaks=0 ") +
            MA_BINARY_DIR "/merge-arena --frames 1 --window 540x960 --data-dir '" + data.string() +
            "' " + arguments + " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        log = ReadText(data / "merge-arena.log").substr(before.size());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Shown() const { return log.find("Launch picture shown") != std::string::npos; }
};

TEST_F(LaunchPictureWindow, TheSecondStartShowsTheFirstStartsFirstFrameExactly) {
    const fs::path first = dir / "first.png";
    ASSERT_EQ(Start("--screenshot '" + first.string() + "'"), 0) << log;
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(platform::LaunchPicture::Read(Picture()).picture) << "kept after the first frame";

    const fs::path launch = dir / "launch.png";
    ASSERT_EQ(Start("--launch-screenshot '" + launch.string() + "'"), 0) << log;
    ASSERT_TRUE(Shown()) << log;
    // The frame the start is timed by is the picture's; the drawn one follows it.
    const size_t picture = log.find("First frame presented ");
    const size_t drawn = log.find("First drawn frame presented ");
    ASSERT_NE(picture, std::string::npos) << log;
    ASSERT_NE(drawn, std::string::npos) << log;
    EXPECT_LT(picture, drawn);

    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<unsigned char> drawnFirst = Pixels(first, w1, h1);
    const std::vector<unsigned char> shown = Pixels(launch, w2, h2);
    ASSERT_FALSE(drawnFirst.empty());
    EXPECT_EQ(w2, w1);
    EXPECT_EQ(h2, h1);
    EXPECT_TRUE(shown == drawnFirst) << "the window showed other pixels than the first start drew";
}

TEST_F(LaunchPictureWindow, AStalePictureIsNotShownAndIsReplaced) {
    struct Case {
        const char* name;
        // Spoils the kept picture, or returns the options of a start it does not fit.
        std::string (*spoil)(const fs::path& picture);
    };
    const Case cases[] = {
        {"truncated",
         [](const fs::path& p) {
             fs::resize_file(p, fs::file_size(p) - 1);
             return std::string();
         }},
        {"one pixel changed",
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-3, std::ios::end);
             f.put('\x7f');
             return std::string();
         }},
        {"made without the notch",
         [](const fs::path&) { return std::string("--safe-area-top 80"); }},
        {"made by another build",
         [](const fs::path& p) {
             platform::StoredLaunchPicture kept = platform::LaunchPicture::Read(p);
             const platform::LaunchPicture& old = *kept.picture;
             std::string key = old.Key();
             key.replace(key.find("program ") + 8, 1, "x");
             EXPECT_TRUE(
                 platform::LaunchPicture(old.Size(), old.Bgra(), key, old.Pixels()).Write(p));
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(data / "cache");
        ASSERT_EQ(Start(""), 0) << c.name << log;
        const std::string options = c.spoil(Picture());
        const fs::path launch = dir / "launch.png";
        fs::remove(launch);
        ASSERT_EQ(Start(options + " --launch-screenshot '" + launch.string() + "'"), 0) << c.name;
        EXPECT_FALSE(Shown()) << c.name << log;
        EXPECT_FALSE(fs::exists(launch)) << c.name;
        // The run's own first frame took its place.
        ASSERT_EQ(Start(options), 0) << c.name;
        EXPECT_TRUE(Shown()) << c.name << log;
    }
}

}  // namespace
