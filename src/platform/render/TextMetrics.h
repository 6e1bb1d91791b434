#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace platform {

// Widths and heights of text in a font, without baking any glyph: what a layout needs to
// centre or right-align a label, headless or before the renderer exists. The drawn text
// (FontAtlas::Layout) uses these very numbers.
//
// Lengths are in font units: 1 is the line's ascent plus descent, so a text drawn at size S
// stands about S tall and MeasureText(text, S) is its width in the units of S.
class TextMetrics {
public:
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 126;
    static constexpr char32_t kFallback = '?';

    // Logs an error and returns none when the file is missing or not a font.
    static std::optional<TextMetrics> Load(const std::string& path);
    // From the font's own bytes (a font file's content).
    static std::optional<TextMetrics> FromFontData(const unsigned char* data, size_t size);

    // Width of the widest line at size (a ScreenItem's textSize).
    float MeasureText(std::string_view utf8, float size) const { return Measure(utf8).x * size; }
    // Widest line and the height of all lines, in font units.
    glm::vec2 Measure(std::string_view utf8) const;
    // Width of the line that starts at byte start, up to the next newline.
    float LineWidth(std::string_view utf8, size_t start) const;
    float Advance(char32_t codepoint) const;

    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative, below the baseline
    float LineHeight() const { return lineHeight_; }

    // Decodes one UTF-8 sequence at index and moves past it; malformed bytes give U+FFFD.
    static char32_t NextCodepoint(std::string_view utf8, size_t& index);

private:
    friend class FontAtlas;  // restores cached metrics
    TextMetrics() = default;

    std::array<float, kLast - kFirst + 1> advances_{};
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
};

}  // namespace platform
