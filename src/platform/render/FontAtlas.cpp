#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"

namespace platform {
namespace {

std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

struct BakedGlyph {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace

std::optional<FontAtlas> FontAtlas::Load(const std::string& path, const FontAtlasOptions& options) {
    const std::optional<std::vector<unsigned char>> data = ReadFile(path);
    stbtt_fontinfo info;
    if (!data || data->empty() ||
        stbtt_InitFont(&info, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0)) == 0) {
        Log::Error("FontAtlas: cannot load font " + path);
        return std::nullopt;
    }
    const float pixelHeight = std::max(options.pixelHeight, 4.0f);
    const int padding = std::max(options.padding, 1);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    const auto onEdge = static_cast<unsigned char>(128);
    const float distanceScale = 128.0f / static_cast<float>(padding);

    FontAtlas atlas;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas.ascent_ = static_cast<float>(ascent) * scale / pixelHeight;
    atlas.descent_ = static_cast<float>(descent) * scale / pixelHeight;
    atlas.lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale / pixelHeight;
    atlas.distancePerUnit_ = distanceScale * pixelHeight / 255.0f;

    std::vector<BakedGlyph> baked(kLast - kFirst + 1);
    for (char32_t cp = kFirst; cp <= kLast; ++cp) {
        BakedGlyph& glyph = baked[cp - kFirst];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        atlas.glyphs_[cp - kFirst].advance = static_cast<float>(advance) * scale / pixelHeight;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), padding,
                                                   onEdge, distanceScale, &glyph.width,
                                                   &glyph.height, &glyph.xoff, &glyph.yoff);
        if (sdf != nullptr) {
            glyph.pixels.assign(sdf, sdf + static_cast<size_t>(glyph.width) * glyph.height);
            stbtt_FreeSDF(sdf, nullptr);
        }
    }

    // Shelf packing in codepoint order, one texel of gap so filtering never bleeds.
    const int width = std::max(options.width, 64);
    std::vector<glm::ivec2> origins(baked.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        if (baked[i].pixels.empty()) {
            continue;
        }
        if (x + baked[i].width + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        origins[i] = {x, y};
        x += baked[i].width + 1;
        shelf = std::max(shelf, baked[i].height);
    }
    int height = 64;
    while (height < y + shelf + 1) {
        height *= 2;
    }
    atlas.size_ = {width, height};
    atlas.pixels_.assign(static_cast<size_t>(width) * height, 0);

    const glm::vec2 texel = 1.0f / glm::vec2(atlas.size_);
    for (size_t i = 0; i < baked.size(); ++i) {
        const BakedGlyph& b = baked[i];
        if (b.pixels.empty()) {
            continue;
        }
        for (int row = 0; row < b.height; ++row) {
            std::copy_n(b.pixels.begin() + static_cast<ptrdiff_t>(row) * b.width, b.width,
                        atlas.pixels_.begin() + static_cast<ptrdiff_t>(origins[i].y + row) * width +
                            origins[i].x);
        }
        FontGlyph& glyph = atlas.glyphs_[i];
        glyph.hasBitmap = true;
        glyph.uvMin = glm::vec2(origins[i]) * texel;
        glyph.uvMax = glm::vec2(origins[i] + glm::ivec2(b.width, b.height)) * texel;
        glyph.offset =
            glm::vec2(static_cast<float>(b.xoff), static_cast<float>(-b.yoff)) / pixelHeight;
        glyph.size =
            glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / pixelHeight;
    }
    Log::Info("FontAtlas: baked " + path + " into " + std::to_string(width) + "x" +
              std::to_string(height));
    return atlas;
}

const FontGlyph* FontAtlas::Find(char32_t codepoint) const {
    if (codepoint < kFirst || codepoint > kLast) {
        return nullptr;
    }
    return &glyphs_[codepoint - kFirst];
}

const FontGlyph& FontAtlas::GlyphFor(char32_t codepoint) const {
    const FontGlyph* glyph = Find(codepoint);
    return glyph != nullptr ? *glyph : glyphs_[kFallback - kFirst];
}

char32_t FontAtlas::NextCodepoint(std::string_view utf8, size_t& index) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(utf8[index++]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (index >= utf8.size() || (static_cast<unsigned char>(utf8[index]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[index++]) & 0x3F);
    }
    return cp;
}

float FontAtlas::LineWidth(std::string_view utf8, size_t start) const {
    float width = 0.0f;
    for (size_t i = start; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') {
            break;
        }
        width += GlyphFor(cp).advance;
    }
    return width;
}

glm::vec2 FontAtlas::Measure(std::string_view utf8) const {
    glm::vec2 size(0.0f, lineHeight_);
    size_t start = 0;
    while (true) {
        size.x = std::max(size.x, LineWidth(utf8, start));
        const size_t newline = utf8.find('\n', start);
        if (newline == std::string_view::npos) {
            break;
        }
        start = newline + 1;
        size.y += lineHeight_;
    }
    return size;
}

void FontAtlas::Layout(std::string_view utf8, TextAlign align, std::vector<GlyphQuad>& out) const {
    const float blockHeight = Measure(utf8).y;
    // Centre the block between the first line's ascent and the last line's descent.
    float baseline = blockHeight * 0.5f - (lineHeight_ - (ascent_ - descent_)) * 0.5f - ascent_;
    size_t lineStart = 0;
    while (lineStart <= utf8.size()) {
        const float lineWidth = LineWidth(utf8, lineStart);
        float pen = align == TextAlign::Left     ? 0.0f
                    : align == TextAlign::Center ? -lineWidth * 0.5f
                                                 : -lineWidth;
        size_t i = lineStart;
        while (i < utf8.size()) {
            const char32_t cp = NextCodepoint(utf8, i);
            if (cp == '\n') {
                break;
            }
            const FontGlyph& glyph = GlyphFor(cp);
            if (glyph.hasBitmap) {
                const glm::vec2 topLeft(pen + glyph.offset.x, baseline + glyph.offset.y);
                out.push_back({{topLeft.x, topLeft.y - glyph.size.y},
                               {topLeft.x + glyph.size.x, topLeft.y},
                               glyph.uvMin,
                               glyph.uvMax});
            }
            pen += glyph.advance;
        }
        const size_t newline = utf8.find('\n', lineStart);
        if (newline == std::string_view::npos) {
            break;
        }
        lineStart = newline + 1;
        baseline -= lineHeight_;
    }
}

}  // namespace platform
