/*
 * Tests how a folder of SVG files becomes one packed picture with a named box for each file, and
 * how that picture is cached on disk. Apart from the first test, which reads the game's own icons,
 * the tests write their sources into scratch folders, load them at some scale, and turn the
 * returned boxes back into texels to check pixels, sizes and gaps. The cache tests load one folder
 * repeatedly: the first load fills the cache, a later one reads it back, and a changed source,
 * scale or cache file must lead to a fresh drawing. Faulty sources must end in a DataError naming
 * the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "platform/json/DataError.h"
#include "platform/log/Log.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/svg/SvgRasteriser.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the build tree.
fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::path(MA_BINARY_DIR) / "sprite-atlas-test" / name;
    // Emptied first so that sources or cached atlases left by an earlier run cannot change the
    // outcome. A second call with the same name deletes what the first one made, so the tests use
    // distinct names.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a load reads it. An existing file is replaced, which the cache test uses to change a source.
    std::ofstream(file) << text;
}

// Drawn with the game's own rasteriser.
SpriteAtlas Draw(const fs::path& folder, float scale, const fs::path& cache = {}) {
    return SpriteAtlas::Load(folder, scale, cache, SvgRasteriser::Rasterise);
}

// The rectangle covers the whole canvas in opaque red and has whole-number edges, so at scale 1 or
// 2 even the corner texels are exactly (255, 0, 0, 255), with no blended edge.
const char* const kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                            R"(<rect x="0" y="0" width="40" height="20" fill="#ff0000"/></svg>)";

TEST(SpriteAtlasTest, FindsEveryIconOfTheGameWithItsPicture) {
    const fs::path folder = fs::path(MA_ASSETS_DIR) / "ui";
    const SpriteAtlas atlas = Draw(folder, 1.0f);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Other files in the folder give no sprite and must stay out of the count compared at the
        // end.
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++files;
        const std::string name = entry.path().stem().string();
        const std::optional<SpriteAtlas::Sprite> sprite = atlas.Find(name);
        // Fatal on failure, because the sprite is dereferenced right below.
        ASSERT_TRUE(sprite) << name;
        EXPECT_GT(sprite->size.x, 0.0f) << name;
        EXPECT_GT(sprite->size.y, 0.0f) << name;
        // Its box in the atlas is as big as the SVG at scale 1 and shows something.
        const Bitmap& picture = atlas.Picture();
        // The uv holds left, top, right and bottom as fractions of the picture. Adding 0.5 before
        // the cast rounds to the nearest texel: an edge that comes out as 3.9999 through float
        // error becomes 4, where a bare cast would give 3.
        const int x0 = static_cast<int>(sprite->uv.x * picture.Width() + 0.5f);
        const int y0 = static_cast<int>(sprite->uv.y * picture.Height() + 0.5f);
        const int x1 = static_cast<int>(sprite->uv.z * picture.Width() + 0.5f);
        const int y1 = static_cast<int>(sprite->uv.w * picture.Height() + 0.5f);
        // One texel of slack lets a fractional SVG size pass against a box of whole texels.
        EXPECT_NEAR(x1 - x0, sprite->size.x, 1.0f) << name;
        EXPECT_NEAR(y1 - y0, sprite->size.y, 1.0f) << name;
        int opaque = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                opaque += picture.Pixel(x, y).a > 200 ? 1 : 0;
            }
        }
        // More than a twentieth of the box must be nearly solid: a 40 by 20 box has 800 texels, so
        // at least 41 of them. This catches icons that load but come out blank.
        EXPECT_GT(opaque, (x1 - x0) * (y1 - y0) / 20) << name;
    }
    // The loop showed that no file lacks a sprite; equal counts show that there are no sprites
    // beyond the files.
    EXPECT_EQ(static_cast<int>(atlas.Sprites().size()), files);
    // Spelled out because the loop follows whatever is in the folder: if coin.svg were deleted,
    // the checks above would still pass.
    for (const char* name : {"coin", "video", "btn_green", "close", "ring_gold"}) {
        EXPECT_TRUE(atlas.Find(name)) << name;
    }
    EXPECT_FALSE(atlas.Find("no such icon"));
}

TEST(SpriteAtlasTest, PacksWithClearGapsAndUploadsOneTexture) {
    const fs::path folder = Scratch("pack");
    for (int i = 0; i < 12; ++i) {
        Write(folder / ("square" + std::to_string(i) + ".svg"), kSquare);
    }
    Write(folder / "tall.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="200">)"
          R"(<rect x="0" y="0" width="40" height="200" fill="#ff0000"/></svg>)");
    // At scale 2 the boxes double in texels while the sprite sizes stay in SVG units. The atlas is
    // not const, since it is uploaded and stripped of its pixels below.
    SpriteAtlas atlas = Draw(folder, 2.0f);
    ASSERT_EQ(atlas.Sprites().size(), 13u);
    const Bitmap& picture = atlas.Picture();
    // The boxes fit beside the tall one, in no more rows than it is high.
    EXPECT_LT(picture.Height(), 400 + 40);
    // Each box is solid red; its one-texel ring outside stays clear, so no neighbour
    // bleeds in and the boxes do not overlap.
    for (const auto& [name, sprite] : atlas.Sprites()) {
        const glm::vec2 size = name == "tall" ? glm::vec2(40, 200) : glm::vec2(40, 20);
        EXPECT_EQ(sprite.size, size) << name;
        const int x0 = static_cast<int>(sprite.uv.x * picture.Width() + 0.5f);
        const int y0 = static_cast<int>(sprite.uv.y * picture.Height() + 0.5f);
        const int x1 = static_cast<int>(sprite.uv.z * picture.Width() + 0.5f);
        const int y1 = static_cast<int>(sprite.uv.w * picture.Height() + 0.5f);
        // Exact here, unlike for the game's icons, because 40, 20 and 200 doubled are whole
        // texels. The right and bottom edges are exclusive.
        ASSERT_EQ(x1 - x0, static_cast<int>(size.x) * 2) << name;
        ASSERT_EQ(y1 - y0, static_cast<int>(size.y) * 2) << name;
        // These strict bounds leave room for the ring on all four sides. They are fatal because
        // the loops below read at x0 - 1, y0 - 1, x1 and y1, which would otherwise lie outside the
        // picture.
        ASSERT_GT(x0, 0);
        ASSERT_GT(y0, 0);
        ASSERT_LT(x1, picture.Width());
        ASSERT_LT(y1, picture.Height());
        EXPECT_EQ(picture.Pixel(x0, y0), glm::u8vec4(255, 0, 0, 255)) << name;
        EXPECT_EQ(picture.Pixel(x1 - 1, y1 - 1), glm::u8vec4(255, 0, 0, 255)) << name;
        // Runs from x0 - 1 up to and including x1, so the ring's four corners are covered here and
        // the loop over y needs just the rows of the box itself.
        for (int x = x0 - 1; x <= x1; ++x) {
            EXPECT_EQ(picture.Pixel(x, y0 - 1).a, 0) << name;
            EXPECT_EQ(picture.Pixel(x, y1).a, 0) << name;
        }
        for (int y = y0; y < y1; ++y) {
            EXPECT_EQ(picture.Pixel(x0 - 1, y).a, 0) << name;
            EXPECT_EQ(picture.Pixel(x1, y).a, 0) << name;
        }
    }
    NullRenderer renderer;
    // Packing alone gives a sprite its place but no texture; that is set by Upload.
    EXPECT_FALSE(atlas.Find("square3")->texture);
    atlas.Upload(renderer);
    ASSERT_TRUE(atlas.Texture());
    EXPECT_EQ(atlas.Find("square3")->texture, atlas.Texture());
    EXPECT_EQ(renderer.TargetSize(atlas.Texture()), glm::ivec2(picture.Width(), picture.Height()));
    // Once uploaded the pixels may go; the sprites keep their texture and places.
    const SpriteAtlas::Sprite before = *atlas.Find("square3");
    // The sprite in "before" is a copy taken ahead of this call, so the uv check compares with the
    // state from when the pixels were still there.
    atlas.ReleasePicture();
    EXPECT_TRUE(atlas.Picture().Empty());
    EXPECT_EQ(atlas.Find("square3")->texture, atlas.Texture());
    EXPECT_EQ(atlas.Find("square3")->uv, before.uv);
}

TEST(SpriteAtlasTest, BrokenOrMissingSourcesNameTheFile) {
    // The three texts go wrong in different ways: one ends inside a tag, one has no markup at all,
    // and one is well formed but gives no width or height.
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"truncated", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)"},
        {"not_svg", "just some words"},
        {"no_size",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)"},
    };
    for (const Case& c : cases) {
        const fs::path folder = Scratch(c.name);
        // A good file sits beside the broken one, so the error has to pick out the right file and
        // not just name the folder's first.
        Write(folder / "fine.svg", kSquare);
        const fs::path broken = folder / (std::string(c.name) + ".svg");
        Write(broken, c.text);
        try {
            Draw(folder, 1.0f);
            // Reached when Draw returns without throwing, so a broken source that loads quietly
            // fails the test.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), broken.string()) << c.name;
            // The path must be in the text too, for callers that log nothing but what().
            EXPECT_NE(std::string(error.what()).find(broken.string()), std::string::npos);
        }
    }
    // Scratch makes the parent folder, but "missing" below it does not exist. That has to be an
    // error and not an atlas without sprites.
    EXPECT_THROW(Draw(Scratch("none") / "missing", 1.0f), DataError);
}

// A picture wider than an atlas can hold is refused naming its file, before anything of its
// size is allocated, instead of making an atlas no cache can read back.
TEST(SpriteAtlasTest, OversizedPicturesNameTheFile) {
    // At scale 0.5 these are 6000 and 500000000 texels wide, both still over the limit. The
    // second, 20 texels high at four bytes each, would take 40 GB if its pixels were allocated
    // before the check.
    for (const char* width : {"12000", "1000000000"}) {
        const fs::path folder = Scratch(std::string("wide") + width);
        Write(folder / "fine.svg", kSquare);
        const fs::path wide = folder / "wide.svg";
        Write(wide, std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")") + width +
                        R"(" height="40"><rect width="10" height="40"/></svg>)");
        try {
            Draw(folder, 0.5f, Scratch(std::string("wide-cache") + width));
            ADD_FAILURE() << width << " loaded";
        } catch (const DataError& error) {
            EXPECT_EQ(error.File(), wide.string()) << width;
            EXPECT_NE(std::string(error.what()).find("more than 4088 pixels"), std::string::npos)
                << error.what();
        }
    }
    // The largest that fits still loads.
    const fs::path folder = Scratch("widest");
    // The limit is inclusive: the message above refuses "more than 4088", so exactly 4088 at scale
    // 1 has to pass.
    Write(folder / "widest.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4088" )"
                                 R"(height="8"><rect width="4088" height="8"/></svg>)");
    EXPECT_EQ(Draw(folder, 1.0f).Find("widest")->size, glm::vec2(4088, 8));
}

// The cache is the picture and an index naming the SVG set and the picture's checksum; a
// picture of other bytes, an index of other sprites or of another set is drawn again, with
// a log line, never shown.
TEST(SpriteAtlasTest, ACacheThatDoesNotMatchIsDrawnAgain) {
    const fs::path folder = Scratch("checked");
    // The two sources differ in size and colour, so a mix-up of their boxes would be visible.
    Write(folder / "a.svg", kSquare);
    Write(folder / "b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
                            R"(<circle cx="15" cy="15" r="15" fill="#00ff00"/></svg>)");
    const SpriteAtlas drawn = Draw(folder, 1.0f);
    // Returns the first file with the extension, which is enough because a cache folder holds one
    // picture and one index. Gives an empty path when there is none.
    const auto cacheFile = [](const fs::path& cache, const char* extension) {
        for (const auto& entry : fs::directory_iterator(cache)) {
            if (entry.path().extension() == extension) {
                return entry.path();
            }
        }
        return fs::path();
    };
    const auto readAll = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& cache)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"random pixels",
         [&](const fs::path& cache) {
             const fs::path picture = cacheFile(cache, ".rgba");
             std::string bytes = readAll(picture);
             // Overwrites every seventh byte from the ninth on and keeps the length, so a check of
             // the file size would not notice. Byte 15, for example, becomes 15 * 31 = 465, cut to
             // 209.
             for (size_t i = 8; i < bytes.size(); i += 7) {
                 bytes[i] = static_cast<char>(i * 31);
             }
             std::ofstream(picture, std::ios::binary | std::ios::trunc) << bytes;
         },
         "does not match its checksum"},
        {"sprites swapped",
         [&](const fs::path& cache) {
             const fs::path index = cacheFile(cache, ".json");
             std::string text = readAll(index);
             // Both places are looked up before either is changed. After the first edit a search
             // for "b" could find the renamed entry. The result is still valid JSON of the same
             // length, so the checksum has to cover the sprite entries as well as the pixels.
             const size_t a = text.find("\"a\""), b = text.find("\"b\"");
             text[a + 1] = 'b';
             text[b + 1] = 'a';
             std::ofstream(index, std::ios::trunc) << text;
         },
         "does not match its checksum"},
        {"a sprite outside the picture",
         [&](const fs::path& cache) {
             const fs::path index = cacheFile(cache, ".json");
             std::string text = readAll(index);
             // Five is the length of the searched text, so this is the place of the entry's first
             // number. Putting 9999 in front turns a 4 into 99994.
             const size_t a = text.find("\"a\":[") + 5;
             text.insert(a, "9999");
             std::ofstream(index, std::ios::trunc) << text;
         },
         "does not match its checksum"},
        {"the index of another set",
         [&](const fs::path& cache) {
             const fs::path index = cacheFile(cache, ".json");
             std::string text = readAll(index);
             const size_t key = text.find("\"key\":\"") + 7;
             // Seven skips to the key's first character, which is replaced by a different one
             // whatever it was. The index stays well formed but names another set.
             text[key] = text[key] == '0' ? '1' : '0';
             std::ofstream(index, std::ios::trunc) << text;
         },
         "was drawn from other pictures"},
        {"an index of the old form",
         [&](const fs::path& cache) {
             std::ofstream(cacheFile(cache, ".json"), std::ios::trunc)
                 << R"({"a":[4,4,40,20,40,20],"b":[48,4,30,30,30,30]})";
         },
         "is not one of ours"},
    };
    for (const Case& c : cases) {
        const fs::path cache = Scratch(std::string("checked-cache-") + c.name);
        Draw(folder, 1.0f, cache);
        c.damage(cache);
        // Made after the first draw and the damage, so it counts just the messages of the two
        // reads below.
        LogCapture log;
        // LoadCached refuses the damaged cache and leaves it as it is, so the Draw that follows
        // meets the same damage. That is why each message is expected twice.
        EXPECT_FALSE(SpriteAtlas::LoadCached(folder, 1.0f, cache)) << c.name;
        const SpriteAtlas again = Draw(folder, 1.0f, cache);
        EXPECT_FALSE(again.FromCache()) << c.name;
        EXPECT_EQ(again.Picture().Data(), drawn.Picture().Data()) << c.name;
        EXPECT_EQ(again.Find("a")->uv, drawn.Find("a")->uv) << c.name;
        EXPECT_EQ(log.Count(c.logged), 2u) << c.name;
        // Counts the common start of the messages: two in total means that one read gives one
        // complaint.
        EXPECT_EQ(log.Count("SpriteAtlas: the cached atlas "), 2u) << c.name;
        // Written anew: read back from now on.
        EXPECT_TRUE(Draw(folder, 1.0f, cache).FromCache()) << c.name;
    }
}

TEST(SpriteAtlasTest, CachedPictureIsReadBackUntilASourceChanges) {
    const fs::path folder = Scratch("cached");
    const fs::path cache = Scratch("cache");
    Write(folder / "a.svg", kSquare);
    Write(folder / "b.svg", kSquare);
    EXPECT_FALSE(SpriteAtlas::LoadCached(folder, 1.0f, cache));
    const SpriteAtlas first = Draw(folder, 1.0f, cache);
    EXPECT_FALSE(first.FromCache());
    // What a program without the rasteriser reads back.
    const std::optional<SpriteAtlas> read = SpriteAtlas::LoadCached(folder, 1.0f, cache);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->FromCache());
    EXPECT_EQ(read->Picture().Data(), first.Picture().Data());
    EXPECT_EQ(read->Find("a")->uv, first.Find("a")->uv);
    // An empty cache path means no cache, even though a matching atlas has just been stored for
    // this folder.
    EXPECT_FALSE(SpriteAtlas::LoadCached(folder, 1.0f, {}));
    const SpriteAtlas second = Draw(folder, 1.0f, cache);
    EXPECT_TRUE(second.FromCache());
    EXPECT_EQ(second.Picture().Data(), first.Picture().Data());
    ASSERT_TRUE(second.Find("b"));
    EXPECT_EQ(second.Find("b")->uv, first.Find("b")->uv);
    EXPECT_EQ(second.Find("b")->size, first.Find("b")->size);
    // A torn picture is rasterised again, not shown.
    for (const auto& entry : fs::directory_iterator(cache)) {
        if (entry.path().extension() == ".rgba") {
            // Halves the pixel file and leaves the index alone, as if writing had stopped midway.
            fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
        }
    }
    EXPECT_FALSE(SpriteAtlas::LoadCached(folder, 1.0f, cache));
    const SpriteAtlas torn = Draw(folder, 1.0f, cache);
    EXPECT_FALSE(torn.FromCache());
    EXPECT_EQ(torn.Picture().Data(), first.Picture().Data());
    EXPECT_TRUE(Draw(folder, 1.0f, cache).FromCache());
    // Another scale or another source is rasterised anew.
    EXPECT_FALSE(SpriteAtlas::LoadCached(folder, 2.0f, cache));
    // The sources are unchanged, so this shows that the scale is part of what a cached atlas must
    // match.
    EXPECT_FALSE(Draw(folder, 2.0f, cache).FromCache());
    Write(folder / "b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
                            R"(<circle cx="15" cy="15" r="15" fill="#00ff00"/></svg>)");
    const SpriteAtlas changed = Draw(folder, 1.0f, cache);
    EXPECT_FALSE(changed.FromCache());
    EXPECT_EQ(changed.Find("b")->size, glm::vec2(30, 30));
    // Only the latest picture and its index stay in the cache.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 2);
    // A broken source is an error even when an old picture is cached.
    Write(folder / "b.svg", "<svg");
    // The edit means the cached atlas no longer matches, so the source has to be drawn and its
    // error comes out instead of an outdated picture.
    EXPECT_THROW(Draw(folder, 1.0f, cache), DataError);
}

}  // namespace
}  // namespace platform
