#pragma once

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

    // A broken SVG is a DataError naming the file, as when the atlas is drawn in-process.
    // When the cache folder cannot be written the helper draws into a scratch folder. A
    // helper that is missing or fails otherwise is logged as an error and gives an empty
    // atlas: the game runs without its pictures. Where the program ships its atlas
    // (Device::ShippedCacheFolder) that one is used, at the scale it was drawn at.
    static platform::SpriteAtlas Load(const std::filesystem::path& folder, float scale,
                                      const std::filesystem::path& cacheFolder,
                                      const std::filesystem::path& helper);

    // The scale as text that reads back as the very same float (the cache key hashes it).
    static std::string ScaleText(float scale);
    static bool ParseScale(const std::string& text, float& scale);
};

}  // namespace app
