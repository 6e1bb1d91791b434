#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/render/SpriteAtlas.h"

namespace app {

// The UI's sprite atlas for the game program: read from the data folder's cache, and drawn
// by the merge-arena-sprites helper beside the program when the cache is stale. So the game
// never loads librsvg and the dozen libraries it brings (megabytes of resident memory) just
// to find its picture already made, and drawing leaves nothing behind in its heap.
class SpriteBaker {
public:
    static constexpr const char* HELPER = "merge-arena-sprites";
    // The helper's exit status for a broken SVG (sysexits' EX_DATAERR); its standard error
    // then holds the file's path on the first line and what is wrong with it after that.
    static constexpr int DATA_ERROR_EXIT = 65;
    // Beside an atlas shipped with the program: the scale it was drawn at, as ScaleText.
    static constexpr const char* SHIPPED_SCALE_FILE = "sprite-scale.txt";
    // Drawing every picture takes about a second; a helper still running after this hangs.
    static constexpr std::chrono::milliseconds HELPER_DEADLINE{std::chrono::seconds(30)};
    // A helper's messages are a few lines; a flood is cut here, in memory and in the log.
    static constexpr size_t MAX_HELPER_ERRORS = 16 * 1024;

    // A broken SVG is a DataError naming the file, as when the atlas is drawn in-process.
    // When the cache folder cannot be written the helper draws into a scratch folder. A
    // helper that is missing or fails otherwise is logged as an error and gives an empty
    // atlas: the game runs without its pictures; so does one that runs past `deadline` (it
    // is killed) or is still running when a stop signal arrives. Where the program ships its
    // atlas (Device::ShippedCacheFolder) that one is used, at the scale it was drawn at.
    static platform::SpriteAtlas Load(const std::filesystem::path& folder, float scale,
                                      const std::filesystem::path& cacheFolder,
                                      const std::filesystem::path& helper,
                                      std::chrono::milliseconds deadline = HELPER_DEADLINE);

    // The scale as text that reads back as the very same float (the cache key hashes it).
    static std::string ScaleText(float scale);
    static bool ParseScale(const std::string& text, float& scale);
};

}  // namespace app
