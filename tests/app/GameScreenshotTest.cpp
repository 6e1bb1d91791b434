// The real program renders the game scene off-screen: the picture shows the battlefield, the
// player's blue cells and the enemy's red cells, and a figure on each half.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};
    const unsigned char* At(int x, int y) const { return pixels.get() + 4 * (y * width + x); }
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    p.pixels.reset(stbi_load(path.c_str(), &p.width, &p.height, &channels, 4));
    return p;
}

// Share of pixels in the rows [y0, y1) whose colour the predicate accepts.
template <class Pred>
double Share(const Picture& p, int y0, int y1, Pred pred) {
    long hits = 0;
    long all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            hits += pred(c[0], c[1], c[2]) ? 1 : 0;
            ++all;
        }
    }
    return static_cast<double>(hits) / static_cast<double>(all);
}

}  // namespace

TEST(GameScreenshotTest, ShowsTheBattlefieldWithBothHalvesOfTheGrid) {
    auto dir = std::filesystem::temp_directory_path() / ("ma-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string png = (dir / "game.png").string();
    // 120 frames: the loading screen in front of the game scene is gone within 60.
    std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 ") +
                          MA_BINARY_DIR "/merge-arena --frames 120 --data-dir " + dir.string() +
                          " --screenshot " + png + " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    Picture p = Load(png);
    ASSERT_NE(p.pixels, nullptr);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);

    auto blue = [](int r, int g, int b) { return b > 180 && b > r + 60 && g > 120; };
    auto red = [](int r, int g, int b) { return r > 180 && r > g + 50 && r > b + 50; };
    auto green = [](int r, int g, int b) { return g > 110 && g > r + 20 && g > b + 20; };
    // Portrait layout: the enemy's half above the middle, the player's below it.
    EXPECT_GT(Share(p, 0, p.height / 2, red), 0.03) << "enemy cells";
    EXPECT_GT(Share(p, p.height / 2, p.height, blue), 0.05) << "player cells";
    EXPECT_LT(Share(p, 0, p.height / 2, blue), Share(p, p.height / 2, p.height, blue));
    EXPECT_GT(Share(p, 0, p.height, green), 0.15) << "the battlefield's ground and props";
    std::filesystem::remove_all(dir);
}
