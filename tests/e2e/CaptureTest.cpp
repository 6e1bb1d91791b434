// The capture tool renders off-screen: one transparent picture per unit and level.
#include "devtools/CaptureTool.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace {

// Pixels lie row by row, four bytes each with alpha last. In a picture 10 wide, the alpha of (2,
// 1) is at (1 * 10 + 2) * 4 + 3 = 51.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    unsigned char Alpha(int x, int y) const {
        return rgba[static_cast<size_t>((y * width + x) * 4 + 3)];
    }
};

// Asks for four channels whatever the file holds, which the index in Alpha depends on. If the file
// cannot be decoded, rgba stays empty.
Picture Read(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    if (data != nullptr) {
        p.rgba.assign(data, data + p.width * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

TEST(CaptureTest, EveryLevelOfEveryUnitGetsATransparentPicture) {
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    // The process id keeps runs at the same time apart, and clearing the folder stops old pictures
    // from satisfying the checks.
    auto dir = std::filesystem::temp_directory_path() / ("ma-capture-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // Has to be in place before RunCapture, or the run's messages would not be counted.
    platform::LogCapture log;
    ASSERT_EQ(RunCapture(dir.string()), 0);
    // A run that succeeds logs no error (it once asked every unit for a level past its last).
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count("Max level"), 0u);
    for (const char* unit : {"Melee", "Ranged"}) {
        for (int level = 0; level < 14; ++level) {
            std::filesystem::path file =
                dir / (std::string(unit) + "_" + std::to_string(level) + ".png");
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
        }
        EXPECT_FALSE(std::filesystem::exists(dir / (std::string(unit) + "_14.png")));
        Picture p = Read(dir / (std::string(unit) + "_0.png"));
        ASSERT_GT(p.width, 0);
        EXPECT_EQ(p.Alpha(0, 0), 0) << "the background is transparent";
        EXPECT_EQ(p.Alpha(p.width - 1, p.height - 1), 0);
        int opaque = 0;
        // Looks at every fourth pixel both ways, one in sixteen, so more than 50 hits stand for
        // roughly 800 fully opaque pixels.
        for (int y = 0; y < p.height; y += 4) {
            for (int x = 0; x < p.width; x += 4) {
                opaque += p.Alpha(x, y) == 255 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 50) << unit << ": the figure is in the picture";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
