#pragma once

#include <filesystem>

#include "platform/render/SpriteAtlas.h"

namespace platform {

// Draws SVG files with librsvg: the sprite atlas's SpriteAtlas::Rasteriser.
class SvgRasteriser {
public:
    // Straight RGBA at `scale` pixels per SVG unit, at least one pixel each way. A file that
    // does not parse, has no size or cannot be drawn is a DataError naming it. Safe to call
    // from several threads at once (each call has its own handle and surface).
    static SpriteAtlas::SvgPicture Rasterise(const std::filesystem::path& file, float scale);
};

}  // namespace platform
