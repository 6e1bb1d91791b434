#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/FontAtlas.h"

namespace platform {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontAtlasTest : public testing::Test {
protected:
    static void SetUpTestSuite() { atlas_ = FontAtlas::Load(kFont); }
    static void TearDownTestSuite() { atlas_.reset(); }
    static std::optional<FontAtlas> atlas_;

    // Highest stored distance inside a glyph's atlas box.
    static int PeakInside(const FontGlyph& glyph) {
        const glm::ivec2 size = atlas_->Size();
        int peak = 0;
        for (int y = static_cast<int>(glyph.uvMin.y * size.y);
             y < static_cast<int>(glyph.uvMax.y * size.y); ++y) {
            for (int x = static_cast<int>(glyph.uvMin.x * size.x);
                 x < static_cast<int>(glyph.uvMax.x * size.x); ++x) {
                peak = std::max<int>(peak, atlas_->Pixels()[static_cast<size_t>(y) * size.x + x]);
            }
        }
        return peak;
    }
};

std::optional<FontAtlas> FontAtlasTest::atlas_;

TEST_F(FontAtlasTest, BakesEveryCharacterTheGameShows) {
    ASSERT_TRUE(atlas_);
    // Upper-case toasts, amounts with K/M/B/T, levels, prices and signs.
    const std::string needed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-x%!?.,:/()$";
    for (char c : needed) {
        const FontGlyph* glyph = atlas_->Find(static_cast<char32_t>(c));
        ASSERT_NE(glyph, nullptr) << c;
        EXPECT_TRUE(glyph->hasBitmap) << c;
        EXPECT_GT(glyph->advance, 0.0f) << c;
        // The inside of the glyph is above the outline value (128).
        EXPECT_GT(PeakInside(*glyph), 160) << c;
    }
}

TEST_F(FontAtlasTest, SpaceAdvancesWithoutPixels) {
    ASSERT_TRUE(atlas_);
    const FontGlyph* space = atlas_->Find(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->hasBitmap);
    EXPECT_GT(space->advance, 0.1f);
}

TEST_F(FontAtlasTest, GlyphBoxesDoNotOverlap) {
    ASSERT_TRUE(atlas_);
    std::vector<const FontGlyph*> boxes;
    for (char32_t c = FontAtlas::kFirst; c <= FontAtlas::kLast; ++c) {
        if (atlas_->Find(c)->hasBitmap) {
            boxes.push_back(atlas_->Find(c));
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i]->uvMin.x, 0.0f);
        EXPECT_LE(boxes[i]->uvMax.y, 1.0f);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const bool apart =
                boxes[i]->uvMax.x <= boxes[j]->uvMin.x || boxes[j]->uvMax.x <= boxes[i]->uvMin.x ||
                boxes[i]->uvMax.y <= boxes[j]->uvMin.y || boxes[j]->uvMax.y <= boxes[i]->uvMin.y;
            ASSERT_TRUE(apart) << "glyph boxes " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(FontAtlasTest, UnknownCharactersDrawAsQuestionMark) {
    ASSERT_TRUE(atlas_);
    EXPECT_EQ(atlas_->Find(U'\u20AC'), nullptr);
    EXPECT_EQ(&atlas_->GlyphFor(U'\u20AC'), atlas_->Find('?'));
    // "€" is three bytes of UTF-8 but one glyph.
    EXPECT_FLOAT_EQ(atlas_->Measure("\xE2\x82\xAC").x, atlas_->Find('?')->advance);
}

TEST_F(FontAtlasTest, LayoutAlignsAndStacksLines) {
    ASSERT_TRUE(atlas_);
    const float width = atlas_->Measure("AB").x;
    EXPECT_FLOAT_EQ(width, atlas_->Find('A')->advance + atlas_->Find('B')->advance);

    struct Case {
        TextAlign align;
        float left;  // where the pen starts
    };
    for (const Case& c : {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, -width / 2},
                          Case{TextAlign::Right, -width}}) {
        std::vector<GlyphQuad> quads;
        atlas_->Layout("AB", c.align, quads);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(quads[0].min.x, c.left + atlas_->Find('A')->offset.x, 1e-5f);
    }

    std::vector<GlyphQuad> twoLines;
    atlas_->Layout("A\nA", TextAlign::Center, twoLines);
    ASSERT_EQ(twoLines.size(), 2u);
    EXPECT_NEAR(twoLines[0].min.y - twoLines[1].min.y, atlas_->LineHeight(), 1e-5f);
    // The block stays centred on the anchor: each line moves half a line from where a
    // single line sits.
    std::vector<GlyphQuad> oneLine;
    atlas_->Layout("A", TextAlign::Center, oneLine);
    ASSERT_EQ(oneLine.size(), 1u);
    EXPECT_NEAR(twoLines[0].min.y, oneLine[0].min.y + atlas_->LineHeight() / 2, 1e-5f);
    EXPECT_NEAR(twoLines[1].min.y, oneLine[0].min.y - atlas_->LineHeight() / 2, 1e-5f);
    // A single line of capitals sits roughly on the anchor.
    EXPECT_NEAR((oneLine[0].min.y + oneLine[0].max.y) / 2, 0.0f, 0.12f);
}

TEST(FontAtlasLoad, MissingFontIsReportedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FontAtlas: cannot load font /nonexistent/font.ttf"));
}

TEST(FontAtlasUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    const std::vector<Case> cases = {
        {"A", {U'A'}},
        {"\xC3\xA9", {U'\u00E9'}},
        {"\xE2\x82\xAC!", {U'\u20AC', U'!'}},
        {"\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"\xE2\x82", {0xFFFD}},  // cut short
        {"\xFF"
         "A",
         {0xFFFD, U'A'}},  // not a lead byte
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        for (size_t i = 0; i < c.text.size();) {
            decoded.push_back(FontAtlas::NextCodepoint(c.text, i));
        }
        EXPECT_EQ(decoded, c.codepoints) << c.text;
    }
}

}  // namespace
}  // namespace platform
