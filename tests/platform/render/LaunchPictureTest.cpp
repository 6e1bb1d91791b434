// The stored launch picture: a file that is missing, short, long, damaged or made for another
// window or build is never taken for a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/LaunchPicture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr size_t kHeader = 40;  // the fixed part before the key
// Width and height lie side by side as 32-bit integers, so the height starts at byte 20.
constexpr size_t kWidthAt = 16;

// Empties the folder first, so files from an earlier run can't make a test pass or fail. Each test
// needs its own name, since a second call with the same one deletes what the first user wrote.
fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::path(MA_BINARY_DIR) / "launch-picture-test" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// 5x3 pixels, every byte different, so a swapped or shifted row shows.
LaunchPicture Sample(bool bgra = true) {
    std::vector<uint8_t> pixels(5 * 3 * 4);
    // The odd factor 7 keeps all 60 values distinct even though they wrap past 255: index 36 gives
    // 253 and index 37 gives 260, stored as 4.
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return LaunchPicture({5, 3}, bgra, "program 1:2\nwindow 5x3", pixels);
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read back as soon as this returns.
void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(LaunchPictureTest, AWrittenPictureReadsBackWhole) {
    // Scratch creates only "round", so Write has to make the "cache" folder itself.
    const fs::path file = Scratch("round") / "cache" / "launch.picture";
    const LaunchPicture picture = Sample();
    ASSERT_TRUE(picture.Write(file));
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
    const StoredLaunchPicture loaded = LaunchPicture::Read(file);
    ASSERT_TRUE(loaded.picture) << loaded.problem;
    EXPECT_EQ(loaded.picture->Size(), glm::ivec2(5, 3));
    EXPECT_TRUE(loaded.picture->Bgra());
    EXPECT_EQ(loaded.picture->Key(), picture.Key());
    EXPECT_EQ(loaded.picture->Pixels(), picture.Pixels());
}

// Each case breaks one thing in a good encoding and expects the exact problem text, which also
// pins which check answers first: a wrong size or length is reported before the checksum is.
TEST(LaunchPictureTest, ABadFileIsNoPicture) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "is shorter than its header"},
        {"half a header", [](auto& b) { b.resize(kHeader / 2); }, "is shorter than its header"},
        {"header only", [](auto& b) { b.resize(kHeader); }, "is truncated"},
        {"last byte cut", [](auto& b) { b.pop_back(); }, "is truncated"},
        {"a byte too many", [](auto& b) { b.push_back(0); }, "is longer than its picture"},
        {"another magic", [](auto& b) { b[0] = 'X'; }, "is not a launch picture"},
        {"another version", [](auto& b) { b[8] = 99; }, "is of another version"},
        {"unknown flag", [](auto& b) { b[12] |= 2; }, "has a damaged header"},
        {"zero width", [](auto& b) { std::memset(b.data() + kWidthAt, 0, 4); },
         "has a damaged header"},
        // Refused before anything that size is allocated.
        {"huge width",
         [](auto& b) {
             // At 3 rows of 4-byte pixels this asks for 12 * 2^30 bytes, more than 32 bits can
             // count. The width itself is refused, so the answer is a damaged header and not a
             // truncated file.
             const int32_t w = 1 << 30;
             std::memcpy(b.data() + kWidthAt, &w, 4);
         },
         "has a damaged header"},
        {"wider than its pixels",
         [](auto& b) {
             // 6x3 pixels need 72 bytes where the file holds 60, so the length check fails before
             // the checksum matters.
             const int32_t w = 6;
             std::memcpy(b.data() + kWidthAt, &w, 4);
         },
         "is truncated"},
        {"a pixel changed", [](auto& b) { b[b.size() - 5] ^= 0x10; },
         "does not match its checksum"},
        {"the key changed", [](auto& b) { b[kHeader] ^= 0x01; }, "does not match its checksum"},
        {"the size swapped",
         [](auto& b) {
             // 3x5 needs the same 60 bytes as 5x3, so the length still fits and only a checksum
             // that covers the header can notice.
             const int32_t size[2] = {3, 5};
             std::memcpy(b.data() + kWidthAt, size, sizeof size);
         },
         "does not match its checksum"},
    };
    const fs::path folder = Scratch("bad");
    for (const Case& c : cases) {
        // Encoded afresh for each case, so one case's damage doesn't carry over into the next.
        std::vector<uint8_t> bytes = Sample().Encode();
        c.damage(bytes);
        const fs::path file = folder / "launch.picture";
        WriteBytes(file, bytes);
        const StoredLaunchPicture loaded = LaunchPicture::Read(file);
        EXPECT_FALSE(loaded.picture) << c.name;
        EXPECT_EQ(loaded.problem, c.problem) << c.name;
    }
    EXPECT_EQ(LaunchPicture::Read(folder / "none.picture").problem, "missing");
    // The path exists but is a folder. Only the lack of a picture is checked here, not the wording
    // of the problem.
    fs::create_directories(folder / "a folder.picture");
    EXPECT_FALSE(LaunchPicture::Read(folder / "a folder.picture").picture);
}

// Mismatch returns an empty string when the picture fits. Each failing case changes a single
// input, so key, size and pixel order must each be compared on their own; the key with an extra
// newline would pass a mere prefix comparison.
TEST(LaunchPictureTest, OnlyTheSameWindowAndKeyShowIt) {
    const LaunchPicture picture = Sample();
    struct Case {
        const char* name;
        std::string key;
        glm::ivec2 size;
        bool gles;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"same", picture.Key(), {5, 3}, false, true},
        {"another size", picture.Key(), {3, 5}, false, false},
        {"another build", "program 1:3\nwindow 5x3", {5, 3}, false, false},
        {"a key that starts alike", picture.Key() + "\n", {5, 3}, false, false},
        {"an ES context reads RGBA", picture.Key(), {5, 3}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture.Mismatch(c.key, c.size, c.gles).empty(), c.fits) << c.name;
    }
    // The same picture stored as RGBA does fit an ES context, so it is the BGRA order that was
    // refused above.
    EXPECT_TRUE(Sample(false).Mismatch(picture.Key(), {5, 3}, true).empty());
}

TEST(LaunchPictureTest, AFolderThatCannotTakeItIsAWarningNotAThrow) {
    const fs::path folder = Scratch("blocked");
    // A file where the cache folder should be.
    WriteBytes(folder / "cache", {1});
    EXPECT_FALSE(Sample().Write(folder / "cache" / "launch.picture"));
    // A 5x3 picture without its 60 bytes of pixels is refused even though the folder is writable,
    // and no file is left behind.
    EXPECT_FALSE(LaunchPicture(glm::ivec2(5, 3), true, "k", {}).Write(folder / "empty.picture"));
    EXPECT_FALSE(fs::exists(folder / "empty.picture"));
}

TEST(LaunchPictureTest, TopDownRgbaTurnsGlRowsAndOrderIntoAScreenshot) {
    // Two pixels, one above the other, as GL reads them: the bottom row first.
    const std::vector<uint8_t> bottomUp = {10, 20, 30, 255, 40, 50, 60, 128};
    // The row starting with 40 moves to the front, and BGRA 40, 50, 60 becomes RGBA 60, 50, 40.
    // Alpha stays last in each pixel.
    const std::vector<uint8_t> topDown = {60, 50, 40, 128, 30, 20, 10, 255};
    EXPECT_EQ(LaunchPicture({1, 2}, true, "k", bottomUp).TopDownRgba(), topDown);
    const std::vector<uint8_t> rgbaTopDown = {40, 50, 60, 128, 10, 20, 30, 255};
    EXPECT_EQ(LaunchPicture({1, 2}, false, "k", bottomUp).TopDownRgba(), rgbaTopDown);
}

}  // namespace
}  // namespace platform
