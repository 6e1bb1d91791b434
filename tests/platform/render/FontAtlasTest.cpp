/*
 * Holds the glyph atlas to account for the characters it bakes, the text it measures and lays out,
 * its cache on disk and its UTF-8 decoding. The glyph and layout tests share one atlas, loaded
 * before the first of them and released after the last, so they only read it. The cache tests work
 * in folders of their own: they bake, load again, spoil the file and look at whether the next load
 * came from the cache. Text metrics loaded without an atlas must agree with the atlas, and
 * LogCapture shows how failed loads are reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/FontAtlas.h"

namespace platform {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The atlas is loaded once for the suite so that the tests don't each pay for it. A failed load
// leaves atlas_ empty, which is why the tests assert it before using it.
class FontAtlasTest : public testing::Test {
protected:
    static void SetUpTestSuite() { atlas_ = FontAtlas::Load(kFont); }
    static void TearDownTestSuite() { atlas_.reset(); }
    static std::optional<FontAtlas> atlas_;

    // Highest stored distance inside a glyph's atlas box.
    static int PeakInside(const FontGlyph& glyph) {
        // UVs are fractions of the atlas, so multiplying by its size gives texel positions: 0.25
        // in an atlas 512 wide is column 128. The upper bounds are exclusive, and an empty box
        // yields 0.
        const glm::ivec2 size = atlas_->Size();
        int peak = 0;
        for (int y = static_cast<int>(glyph.uvMin.y * size.y);
             y < static_cast<int>(glyph.uvMax.y * size.y); ++y) {
            for (int x = static_cast<int>(glyph.uvMin.x * size.x);
                 x < static_cast<int>(glyph.uvMax.x * size.x); ++x) {
                // Pixels are stored row after row, one value per texel; with a width of 512,
                // column 3 of row 2 is index 2 * 512 + 3 = 1027.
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
    // The cast is a whole decoding here because the string is plain ASCII, one byte per character.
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
    // A space must be found although it has no box: its advance is what moves the pen between
    // words.
    EXPECT_FALSE(space->hasBitmap);
    EXPECT_GT(space->advance, 0.1f);
}

TEST_F(FontAtlasTest, GlyphBoxesDoNotOverlap) {
    ASSERT_TRUE(atlas_);
    std::vector<const FontGlyph*> boxes;
    for (char32_t c = FontAtlas::kFirst; c <= FontAtlas::kLast; ++c) {
        // Find is dereferenced unchecked, so this counts on a glyph for each code from kFirst to
        // kLast. Glyphs without a bitmap own no texels and are left out.
        if (atlas_->Find(c)->hasBitmap) {
            boxes.push_back(atlas_->Find(c));
        }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_GE(boxes[i]->uvMin.x, 0.0f);
        EXPECT_LE(boxes[i]->uvMax.y, 1.0f);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            // Two boxes are apart when one ends before the other begins on either axis. Touching
            // is allowed: x ranges 0 to 0.1 and 0.1 to 0.2 pass.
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
    // Comparing addresses shows that the fallback is the stored '?' glyph itself, not a
    // look-alike.
    EXPECT_EQ(&atlas_->GlyphFor(U'\u20AC'), atlas_->Find('?'));
    // "€" is three bytes of UTF-8 but one glyph.
    EXPECT_FLOAT_EQ(atlas_->Measure("\xE2\x82\xAC").x, atlas_->Find('?')->advance);
}

TEST_F(FontAtlasTest, LayoutAlignsAndStacksLines) {
    ASSERT_TRUE(atlas_);
    const float width = atlas_->Measure("AB").x;
    // The width is the bare sum of the advances; an adjustment between this pair would break the
    // equality.
    EXPECT_FLOAT_EQ(width, atlas_->Find('A')->advance + atlas_->Find('B')->advance);

    struct Case {
        TextAlign align;
        float left;  // where the pen starts
    };
    // The anchor is x = 0. With a width of 1.4 the pen starts at 0, -0.7 and -1.4 for the three
    // alignments.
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
    // The line break yields no quad, and y grows upwards, so the first line has the larger y.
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

TEST(FontAtlasLoad, BakedAtlasIsCachedAndBakedAnewWhenTheCacheIsBad) {
    const std::filesystem::path folder = std::filesystem::path(MA_BINARY_DIR) / "font-cache-test";
    // A file left by an earlier run would turn the first load into a cache hit and fail the test.
    std::filesystem::remove_all(folder);
    FontAtlasOptions options;
    options.cacheFolder = folder;
    const std::optional<FontAtlas> baked = FontAtlas::Load(kFont, options);
    ASSERT_TRUE(baked);
    EXPECT_FALSE(baked->FromCache());
    const std::optional<FontAtlas> cached = FontAtlas::Load(kFont, options);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->FromCache());
    EXPECT_EQ(cached->Pixels(), baked->Pixels());
    EXPECT_EQ(cached->Size(), baked->Size());
    EXPECT_FLOAT_EQ(cached->DistancePerUnit(), baked->DistancePerUnit());
    EXPECT_FLOAT_EQ(cached->Measure("Frog Mage").x, baked->Measure("Frog Mage").x);
    EXPECT_EQ(cached->Find('g')->uvMax, baked->Find('g')->uvMax);
    EXPECT_EQ(cached->Find('g')->offset, baked->Find('g')->offset);

    // Other options are another bake; a torn or foreign file is baked over.
    FontAtlasOptions smaller = options;
    smaller.pixelHeight = 24.0f;
    EXPECT_FALSE(FontAtlas::Load(kFont, smaller)->FromCache());
    // One file after two different bakes means the second replaced the first. It also makes the
    // iterator below safe to dereference.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    const std::filesystem::path file = std::filesystem::directory_iterator(folder)->path();
    const auto full = std::filesystem::file_size(file);
    // Half the size cuts into the body, three bytes cut into the header. Each turn ends with a
    // cache hit, so the next one starts from a whole file again.
    for (const auto size : {full / 2, std::uintmax_t{3}}) {
        std::filesystem::resize_file(file, size);
        const std::optional<FontAtlas> again = FontAtlas::Load(kFont, smaller);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->FromCache());
        EXPECT_GT(again->Find('A')->advance, 0.0f);
        EXPECT_TRUE(FontAtlas::Load(kFont, smaller)->FromCache());
    }
}

// A cache whose header is right but whose body is not (garbage glyphs, a flag byte that is
// no bool) is baked anew with a log line: the checksum of the body is checked first.
TEST(FontAtlasLoad, ACacheWithAValidHeaderAndGarbageGlyphsIsBakedAgain) {
    const std::filesystem::path folder =
        std::filesystem::path(MA_BINARY_DIR) / "font-cache-garbage-test";
    std::filesystem::remove_all(folder);
    FontAtlasOptions options;
    options.cacheFolder = folder;
    const std::optional<FontAtlas> baked = FontAtlas::Load(kFont, options);
    ASSERT_TRUE(baked);
    const std::filesystem::path file = std::filesystem::directory_iterator(folder)->path();
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Past the magic, version, key and checksum: the sizes, metrics and glyph records.
    for (size_t i = 40; i < 4000 && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0x77);
    }
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    LogCapture log;
    const std::optional<FontAtlas> again = FontAtlas::Load(kFont, options);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->FromCache());
    EXPECT_EQ(log.Count("does not match its checksum; baking it again"), 1u);
    EXPECT_EQ(again->Pixels(), baked->Pixels());
    EXPECT_EQ(again->Find('g')->hasBitmap, baked->Find('g')->hasBitmap);
    EXPECT_EQ(again->Find('g')->uvMax, baked->Find('g')->uvMax);
    EXPECT_TRUE(FontAtlas::Load(kFont, options)->FromCache());
}

TEST(TextMetricsTest, MeasuresAsTheAtlasLaysOutWithoutBaking) {
    const std::optional<TextMetrics> metrics = TextMetrics::Load(kFont);
    const std::optional<FontAtlas> atlas = FontAtlas::Load(kFont);
    ASSERT_TRUE(metrics);
    ASSERT_TRUE(atlas);
    for (const char* text : {"LEVEL 12", "Frog Mage", "1.5K", "A\nwider line"}) {
        EXPECT_FLOAT_EQ(metrics->MeasureText(text, 40.0f), atlas->Measure(text).x * 40.0f) << text;
        EXPECT_FLOAT_EQ(atlas->MeasureText(text, 40.0f), metrics->MeasureText(text, 40.0f));
    }
    // Ink of a laid-out line spans its measured width less the outer side bearings (glyph
    // boxes carry padding).
    std::vector<GlyphQuad> quads;
    atlas->Layout("MERGE", TextAlign::Left, quads);
    ASSERT_EQ(quads.size(), 5u);
    // That is 0.125 units at each end, so 0.25 comes off the distance between the outer box edges.
    const float padding = 6.0f / 48.0f;
    EXPECT_NEAR(quads.back().max.x - padding - (quads.front().min.x + padding),
                metrics->Measure("MERGE").x, 0.2f);
    EXPECT_GT(metrics->MeasureText("WWW", 10.0f), metrics->MeasureText("iii", 10.0f));
    EXPECT_FLOAT_EQ(metrics->MeasureText("", 10.0f), 0.0f);
    LogCapture log;
    EXPECT_FALSE(TextMetrics::Load("/nonexistent/font.ttf"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "TextMetrics: cannot load font /nonexistent/font.ttf"));
}

TEST(FontAtlasLoad, DefaultFontIsInstalled) {
    const std::string path = FontAtlas::DefaultFontPath();
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_TRUE(FontAtlas::Load(path));
}

TEST(FontAtlasLoad, MissingFontIsReportedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FontAtlas: cannot load font /nonexistent/font.ttf"));
}

// NextCodepoint moves the index past what it decoded. It has to move on malformed bytes too, or
// the loop over the text would not end.
TEST(FontAtlasUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> codepoints;
    };
    // Two bytes of a cut sequence give one replacement, while a stray byte costs only itself and
    // the A after it survives. That literal is split because A is a hex digit and would join the
    // escape.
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
