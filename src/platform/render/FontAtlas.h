#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/TextMetrics.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// Lengths are in font units: 1 is the pixel height the font was baked at, so a text drawn at
// size S stands about S tall.
struct FontGlyph {
    glm::vec2 uvMin{0.0f};  // top-left texel of the glyph's box in the atlas
    glm::vec2 uvMax{0.0f};
    glm::vec2 offset{0.0f};  // top-left of the box from the pen on the baseline, y up
    glm::vec2 size{0.0f};
    float advance = 0.0f;
    bool hasBitmap = false;
};

// One laid-out glyph: a box relative to the text's anchor (y up) and its atlas rectangle.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

struct FontAtlasOptions {
    float pixelHeight = 48.0f;
    int padding = 6;  // pixels of distance field around each glyph
    int width = 512;
    // Where the baked atlas is kept between runs, keyed by the font's bytes and these
    // options; empty bakes every time.
    std::filesystem::path cacheFolder;
};

// Signed-distance glyphs of printable ASCII baked once into a one-channel atlas: 0 far
// outside, 128 on the outline, 255 deep inside. Other characters draw as '?'.
class FontAtlas {
public:
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 126;
    static constexpr char32_t kFallback = '?';

    // The atlas Load keeps in options.cacheFolder for this font and these options; none when
    // it is missing, or does not match (logged), or the font cannot be read. Never bakes.
    static std::optional<FontAtlas> LoadCached(const std::string& path,
                                               const FontAtlasOptions& options);
    // Logs an error and returns none when the file is missing or not a font.
    static std::optional<FontAtlas> Load(const std::string& path,
                                         const FontAtlasOptions& options = {});
    // The game's display font when its package is installed, else the old bold sans.
    static std::string DefaultFontPath();

    const FontGlyph* Find(char32_t codepoint) const;
    const FontGlyph& GlyphFor(char32_t codepoint) const;

    float Ascent() const { return metrics_.Ascent(); }
    float Descent() const { return metrics_.Descent(); }  // negative, below the baseline
    float LineHeight() const { return metrics_.LineHeight(); }
    const TextMetrics& Metrics() const { return metrics_; }
    // Width of the widest line at size, as drawn: TextMetrics::MeasureText.
    float MeasureText(std::string_view utf8, float size) const {
        return metrics_.MeasureText(utf8, size);
    }
    // True when Load read the atlas from its cache instead of baking it.
    bool FromCache() const { return fromCache_; }
    // Change of the stored distance (0..1) per font unit, for outline widths in the shader.
    float DistancePerUnit() const { return distancePerUnit_; }
    glm::ivec2 Size() const { return size_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // Widest line and the height of all lines.
    glm::vec2 Measure(std::string_view utf8) const;
    // Appends the glyph boxes of the text to out (not cleared). Lines are aligned
    // horizontally on the anchor and the whole block is centred on it vertically.
    void Layout(std::string_view utf8, TextAlign align, std::vector<GlyphQuad>& out) const;

    // Decodes one UTF-8 sequence at index and moves past it; malformed bytes give U+FFFD.
    static char32_t NextCodepoint(std::string_view utf8, size_t& index) {
        return TextMetrics::NextCodepoint(utf8, index);
    }

private:
    FontAtlas() = default;
    bool ReadCache(const std::filesystem::path& file, uint64_t key);
    void WriteCache(const std::filesystem::path& file, uint64_t key) const;

    std::array<FontGlyph, kLast - kFirst + 1> glyphs_{};
    TextMetrics metrics_;
    bool fromCache_ = false;
    float distancePerUnit_ = 0.0f;
    glm::ivec2 size_{0};
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
