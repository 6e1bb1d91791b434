/*
 * Reads a font's line metrics and the advances of kFirst to kLast once, then measures text from
 * that table alone. Load passes the file's bytes to FromFontData, which fills the table; the bytes
 * are not needed afterwards. Measure takes the widest LineWidth, which decodes with NextCodepoint
 * and sums Advance. Kerning plays no part in these widths.
 */
#include "platform/render/TextMetrics.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

std::optional<TextMetrics> TextMetrics::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which FromFontData refuses, so both
    // failures reach the same error.
    const std::vector<unsigned char> data(std::istreambuf_iterator<char>(file), {});
    std::optional<TextMetrics> metrics = FromFontData(data.data(), data.size());
    if (!metrics) {
        Log::Error("TextMetrics: cannot load font " + path);
    }
    return metrics;
}

std::optional<TextMetrics> TextMetrics::FromFontData(const unsigned char* data, size_t size) {
    stbtt_fontinfo info;
    if (data == nullptr || size == 0 ||
        stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        return std::nullopt;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // One font unit per ascent-to-descent, as stbtt_ScaleForPixelHeight bakes it.
    const float scale = 1.0f / static_cast<float>(std::max(ascent - descent, 1));
    TextMetrics metrics;
    // With ascent 800, descent -200 and lineGap 90 the scale is 1/1000: ascent 0.8, descent -0.2,
    // line height 1.09.
    metrics.ascent_ = static_cast<float>(ascent) * scale;
    metrics.descent_ = static_cast<float>(descent) * scale;
    metrics.lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;
    for (char32_t cp = kFirst; cp <= kLast; ++cp) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        metrics.advances_[cp - kFirst] = static_cast<float>(advance) * scale;
    }
    return metrics;
}

float TextMetrics::Advance(char32_t codepoint) const {
    if (codepoint < kFirst || codepoint > kLast) {
        // kFallback lies inside the table, so the index stays in range: codepoint 233 is measured
        // as '?', slot 63 - 32 = 31.
        codepoint = kFallback;
    }
    return advances_[codepoint - kFirst];
}

char32_t TextMetrics::NextCodepoint(std::string_view utf8, size_t& index) {
    constexpr char32_t kReplacement = 0xFFFD;
    // index must be below utf8.size(). It moves on even for a bad lead byte, so a decoding loop
    // ends.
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
        // The offending byte is not consumed: E2 82 41 gives U+FFFD, then 'A' on the next call.
        if (index >= utf8.size() || (static_cast<unsigned char>(utf8[index]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[index++]) & 0x3F);
    }
    return cp;
}

float TextMetrics::LineWidth(std::string_view utf8, size_t start) const {
    float width = 0.0f;
    for (size_t i = start; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        // Tested before Advance, which would count the newline as a '?'.
        if (cp == '\n') {
            break;
        }
        width += Advance(cp);
    }
    return width;
}

glm::vec2 TextMetrics::Measure(std::string_view utf8) const {
    // Empty text is still one line high, and "a\n" counts as two lines.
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

}  // namespace platform
