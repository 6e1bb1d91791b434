#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Bitmap.h"
#include "platform/render/RenderHandles.h"

namespace platform {

class IRenderer;

// Every *.svg of a folder rasterised into one RGBA picture (shelf packed, with clear padding
// so filtering never bleeds between neighbours). Pictures are named after their files
// without ".svg". The SVG drawing itself is the caller's (SvgRasteriser): this library never
// links an SVG renderer, so a program that finds the picture in its cache never loads one.
class SpriteAtlas {
public:
    struct Sprite {
        TargetHandle texture;  // none until Upload
        glm::vec4 uv{0.0f};    // u0, v0, u1, v1, top-left origin: ScreenItem::uv
        glm::vec2 size{0.0f};  // the SVG's own width and height, in canvas units
    };
    // One SVG drawn at a scale: straight RGBA pixels and its own size in canvas units.
    struct SvgPicture {
        Bitmap picture;
        glm::vec2 size{0.0f};
    };
    // Draws one file at `scale` pixels per canvas unit; throws DataError naming the file
    // when it cannot. Called from several threads at once.
    using Rasteriser = std::function<SvgPicture(const std::filesystem::path& file, float scale)>;
    // The largest picture a side, in pixels at the atlas's scale: one that fits an atlas of
    // 4096 texels a side with its padding. A larger one is a DataError naming its file.
    static constexpr int MAX_PICTURE_PIXELS = 4088;

    // Rasterises at scale pixels per canvas unit. A missing folder, or an SVG that does not
    // parse or has no size, is a DataError naming the file. With a cache folder (the data
    // folder's "cache") the picture is kept there as raw RGBA, keyed by a hash of the
    // sources and the scale, and read back on the next start instead of rasterising again.
    static SpriteAtlas Load(const std::filesystem::path& folder, float scale,
                            const std::filesystem::path& cacheFolder, const Rasteriser& rasterise);
    // The picture Load keeps in the cache for these sources and scale; none when it is not
    // there (or torn, or of other sources). A missing folder is a DataError.
    static std::optional<SpriteAtlas> LoadCached(const std::filesystem::path& folder, float scale,
                                                 const std::filesystem::path& cacheFolder);

    // Uploads the picture as one texture (again on a second call, freeing the old one is
    // the caller's: DestroyTarget(Texture())).
    void Upload(IRenderer& renderer);
    // Frees the picture's pixels once uploaded: the texture holds them, and a window's atlas
    // is megabytes. Picture() is empty after this, so Upload has nothing to send again.
    void ReleasePicture();
    std::optional<Sprite> Find(std::string_view name) const;

    const Bitmap& Picture() const { return picture_; }
    TargetHandle Texture() const { return texture_; }
    float Scale() const { return scale_; }
    // Names in alphabetical order.
    const std::map<std::string, Sprite, std::less<>>& Sprites() const { return sprites_; }
    // True when the last Load read its picture from the cache.
    bool FromCache() const { return fromCache_; }

private:
    // False (and nothing kept) when the cached pair is missing, torn, of other sources, or
    // its picture does not match the checksum its index holds; all but a missing one are
    // logged.
    bool ReadCache(const std::filesystem::path& cachedPicture,
                   const std::filesystem::path& cachedIndex,
                   const std::vector<std::filesystem::path>& files, const std::string& key);

    Bitmap picture_;
    TargetHandle texture_;
    float scale_ = 1.0f;
    bool fromCache_ = false;
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace platform
