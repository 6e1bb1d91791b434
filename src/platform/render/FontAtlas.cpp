/*
 * Turns a font file into a single-channel distance field atlas and lays text out with it. Load
 * reads the font, tries the cache file, and otherwise bakes each glyph of a fixed codepoint range,
 * packs the results into shelves, fills the glyph table and writes the cache; LoadCached stops
 * after the cache attempt. Writer and reader share one field order, so a change to either needs
 * the same change in the other and a new cache version. Glyph sizes and offsets are stored as
 * fractions of the pixel height, so Layout yields quads the caller can scale to the text size it
 * wants.
 */
#include "platform/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/log/Log.h"
#include "platform/log/OwnFile.h"

namespace platform {
namespace {

// Bump when the baking or the cache layout changes, so old caches are baked anew.
constexpr uint32_t kCacheVersion = 3;
// Exactly eight bytes with no terminator, so sizeof gives the length of the tag both when writing
// and when comparing.
constexpr char kCacheMagic[8] = {'M', 'A', 'F', 'O', 'N', 'T', 'S', 'D'};

// None when the file cannot be opened; an empty file gives an empty vector, which is why callers
// test for both.
std::optional<std::vector<unsigned char>> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

// Sizes and offsets are in output pixels, with the offset running from the pen on the baseline to
// the top-left corner, y down. Empty pixels mark a glyph with nothing to draw.
struct BakedGlyph {
    int width = 0;
    int height = 0;
    int xoff = 0;
    int yoff = 0;
    std::vector<uint8_t> pixels;
};

// Squared distance to the nearest feature along one line (Felzenszwalb and Huttenlocher).
void DistanceLine(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // v lists the positions whose parabolas form the lower envelope, and parabola k rules from
    // z[k] to z[k + 1], hence one boundary more than positions. n must be at least 1.
    v.assign(static_cast<size_t>(n), 0);
    z.assign(static_cast<size_t>(n) + 1, 0.0f);
    // Where the parabolas rooted at q and p cross. With both heights 0 at q = 4 and p = 0 this is
    // 16 / 8 = 2, halfway.
    const auto meet = [&](int q, int p) {
        return ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
               static_cast<float>(2 * (q - p));
    };
    int k = 0;
    z[0] = -kInfinity;
    z[1] = kInfinity;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        // The new parabola takes over before the last one's stretch begins, so that one is nowhere
        // lowest and is dropped. The first is never dropped here.
        while (k > 0 && s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInfinity;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // q only grows, so k never has to step back and the whole pass stays linear in n.
        while (z[k + 1] < static_cast<float>(q)) {
            ++k;
        }
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Exact squared distance of every pixel to the nearest pixel where feature is true.
std::vector<float> SquaredDistances(const std::vector<uint8_t>& feature, int width, int height) {
    // Large but finite: with infinity, two far samples would give infinity minus infinity, a NaN,
    // in the crossing formula.
    constexpr float kFar = 1e20f;
    std::vector<float> grid(feature.size());
    for (size_t i = 0; i < feature.size(); ++i) {
        grid[i] = feature[i] ? 0.0f : kFar;
    }
    const int longest = std::max(width, height);
    std::vector<float> f(static_cast<size_t>(longest)), d(static_cast<size_t>(longest));
    std::vector<int> v;
    std::vector<float> z;
    // Squared distances split by axis, so a pass over columns followed by one over rows is exact.
    // A feature 4 down and 3 across leaves 16 after the first pass and 9 + 16 = 25 after the
    // second.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            f[y] = grid[static_cast<size_t>(y) * width + x];
        }
        DistanceLine(f.data(), height, d.data(), v, z);
        for (int y = 0; y < height; ++y) {
            grid[static_cast<size_t>(y) * width + x] = d[y];
        }
    }
    for (int y = 0; y < height; ++y) {
        float* row = grid.data() + static_cast<size_t>(y) * width;
        // The row needs a copy, because DistanceLine still reads its input while it writes the
        // output.
        std::copy_n(row, width, f.begin());
        DistanceLine(f.data(), width, row, v, z);
    }
    return grid;
}

// A glyph's distance field from a supersampled coverage bitmap. stb's own distance fields
// skip the cubic curves of CFF (.otf) outlines; its rasteriser flattens them correctly.
BakedGlyph BakeGlyph(const stbtt_fontinfo& info, float scale, int codepoint, int padding) {
    constexpr int kSuper = 4;
    BakedGlyph glyph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info, codepoint, scale * kSuper, scale * kSuper, &x0, &y0, &x1,
                                &y1);
    // Glyphs without ink, such as the space, have an empty box and return with no pixels.
    if (x1 <= x0 || y1 <= y0) {
        return glyph;
    }
    const auto floorTo = [](int value) {
        // Rounds down to a multiple of kSuper for negative values too, where plain division would
        // round towards zero: 5 becomes 4 and -5 becomes -8. Negating before and after rounds up
        // instead.
        return (value >= 0 ? value / kSuper : -((-value + kSuper - 1) / kSuper)) * kSuper;
    };
    // Both corners sit on multiples of kSuper, so the divisions to output pixels below leave no
    // remainder. The padding gives the field room to fade outside the shape.
    const int bx0 = floorTo(x0) - padding * kSuper, by0 = floorTo(y0) - padding * kSuper;
    const int bx1 = -floorTo(-x1) + padding * kSuper, by1 = -floorTo(-y1) + padding * kSuper;
    const int width = bx1 - bx0, height = by1 - by0;
    std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
    // Draws straight into the padded buffer: the pointer skips to the glyph's own corner and the
    // stride is the full padded width.
    stbtt_MakeCodepointBitmap(&info, coverage.data() + (y0 - by0) * width + (x0 - bx0), x1 - x0,
                              y1 - y0, width, scale * kSuper, scale * kSuper, codepoint);
    std::vector<uint8_t> inside(coverage.size()), outside(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) {
        inside[i] = coverage[i] >= 128 ? 1 : 0;
        outside[i] = 1 - inside[i];
    }
    // If no sample reaches the threshold, toInside stays at the far value and the field clamps to
    // 0, fully outside. The padding guarantees outside samples for the other grid.
    const std::vector<float> toInside = SquaredDistances(inside, width, height);
    const std::vector<float> toOutside = SquaredDistances(outside, width, height);

    glyph.width = width / kSuper;
    glyph.height = height / kSuper;
    glyph.xoff = bx0 / kSuper;
    glyph.yoff = by0 / kSuper;
    glyph.pixels.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // The field runs over 128 levels in padding pixels, so a padding of 8 gives 16 levels per
    // pixel.
    const float perPixel = 128.0f / static_cast<float>(padding);
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            // Mean signed distance over the block, in output pixels, positive outside.
            float sum = 0.0f;
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const size_t i =
                        static_cast<size_t>(y * kSuper + sy) * width + (x * kSuper + sx);
                    // Half a texel either side of the edge, so the outline sits between.
                    sum += inside[i] != 0 ? 0.5f - std::sqrt(toOutside[i])
                                          : std::sqrt(toInside[i]) - 0.5f;
                }
            }
            // Two factors of kSuper average the block's samples, and the third turns supersampled
            // texels into output pixels.
            const float distance = sum / (kSuper * kSuper * kSuper);
            // The edge lands on 128, with the extra half for rounding. With padding 8, two pixels
            // outside gives 128.5 - 32 = 96.5, stored as 96.
            glyph.pixels[static_cast<size_t>(y) * glyph.width + x] =
                static_cast<uint8_t>(std::clamp(128.5f - distance * perPixel, 0.0f, 255.0f));
        }
    }
    return glyph;
}

// Takes the running hash and returns the new one, so several pieces of data can be chained into
// one value.
uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// Mixes in what decides the baked result: the cache version, the options and the font's own bytes.
// Pass the clamped options, or equal bakes could get different keys.
uint64_t CacheKey(const std::vector<unsigned char>& font, float pixelHeight, int padding,
                  int width) {
    uint64_t hash = 14695981039346656037ull;
    hash = Fnv1a(hash, &kCacheVersion, sizeof kCacheVersion);
    hash = Fnv1a(hash, &pixelHeight, sizeof pixelHeight);
    hash = Fnv1a(hash, &padding, sizeof padding);
    hash = Fnv1a(hash, &width, sizeof width);
    return Fnv1a(hash, font.data(), font.size());
}

// Plain little records of floats and ints, written in this machine's layout: the cache is
// the machine's own.
class CacheWriter {
public:
    // Copies the raw bytes of the value, so T must be trivially copyable, and the reader must ask
    // for the same types in the same order.
    template <typename T>
    void Put(const T& value) {
        const size_t at = data_.size();
        data_.resize(at + sizeof(T));
        std::memcpy(data_.data() + at, &value, sizeof(T));
    }
    void PutBytes(const std::vector<uint8_t>& bytes) {
        data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    const std::vector<char>& Data() const { return data_; }
    std::vector<char>& Data() { return data_; }

private:
    std::vector<char> data_;
};

class CacheReader {
public:
    explicit CacheReader(std::vector<char> data) : data_(std::move(data)) {}
    template <typename T>
    bool Get(T& value) {
        // offset_ never passes the end, so the subtraction cannot wrap. On a short read neither
        // the value nor the place changes.
        if (data_.size() - offset_ < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, data_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return true;
    }
    // A checksum of everything after the current place.
    uint64_t RestChecksum() const {
        return Fnv1a(14695981039346656037ull, data_.data() + offset_, data_.size() - offset_);
    }
    // Must be the last read: it wants exactly count bytes to be left, so surplus data fails just
    // like missing data.
    bool GetBytes(std::vector<uint8_t>& bytes, size_t count) {
        if (data_.size() - offset_ != count) {
            return false;
        }
        bytes.assign(data_.begin() + static_cast<ptrdiff_t>(offset_), data_.end());
        offset_ = data_.size();
        return true;
    }

private:
    std::vector<char> data_;
    size_t offset_ = 0;
};

}  // namespace

std::string FontAtlas::DefaultFontPath() {
    // A chunky geometric display face (fonts-league-spartan, OFL), then the old bold sans.
    for (const char* path : {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
        // The error_code overload reports trouble as "not a file" instead of throwing, and the
        // search goes on.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

// The header is checked before any member is touched, but later failures can leave the atlas
// partly filled. Callers must drop or reset it after false. A file that cannot be opened returns
// without a log line.
bool FontAtlas::ReadCache(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    CacheReader reader(std::vector<char>(std::istreambuf_iterator<char>(in), {}));
    const auto mismatch = [&file](const char* why) {
        Log::Warning("FontAtlas: the cache " + file.string() + " " + why + "; baking it again");
        return false;
    };
    char magic[sizeof kCacheMagic] = {};
    uint32_t version = 0;
    uint64_t storedKey = 0;
    uint64_t checksum = 0;
    if (!reader.Get(magic) || std::memcmp(magic, kCacheMagic, sizeof magic) != 0 ||
        !reader.Get(version) || version != kCacheVersion) {
        return mismatch("is of another version");
    }
    if (!reader.Get(storedKey) || storedKey != key) {
        return mismatch("was made from another font or size");
    }
    // Get moves past the stored checksum first, so the rest that is hashed starts where WriteCache
    // started its sum.
    if (!reader.Get(checksum) || checksum != reader.RestChecksum()) {
        return mismatch("does not match its checksum");
    }
    bool ok = reader.Get(size_) && reader.Get(distancePerUnit_) && reader.Get(metrics_.ascent_) &&
              reader.Get(metrics_.descent_) && reader.Get(metrics_.lineHeight_) &&
              reader.Get(metrics_.advances_);
    for (FontGlyph& glyph : glyphs_) {
        // Read as a byte: not every byte is a bool.
        uint8_t hasBitmap = 0;
        ok = ok && reader.Get(glyph.uvMin) && reader.Get(glyph.uvMax) && reader.Get(glyph.offset) &&
             reader.Get(glyph.size) && reader.Get(glyph.advance) && reader.Get(hasBitmap) &&
             hasBitmap <= 1;
        glyph.hasBitmap = hasBitmap == 1;
    }
    // The sides are checked to be positive and bounded before they are multiplied into the byte
    // count that the remaining data must match.
    if (!ok || size_.x <= 0 || size_.y <= 0 || size_.x > 8192 || size_.y > 8192 ||
        !reader.GetBytes(pixels_, static_cast<size_t>(size_.x) * size_.y)) {
        return mismatch("is damaged");
    }
    return true;
}

// Failure is only logged, since the atlas in memory works without a cache.
void FontAtlas::WriteCache(const std::filesystem::path& file, uint64_t key) const {
    CacheWriter writer;
    writer.Put(kCacheMagic);
    writer.Put(kCacheVersion);
    writer.Put(key);
    const size_t checksumAt = writer.Data().size();
    // Holds the checksum's place until the data after it is complete; the sum is then copied over
    // these zeros.
    writer.Put(uint64_t{0});
    writer.Put(size_);
    writer.Put(distancePerUnit_);
    writer.Put(metrics_.ascent_);
    writer.Put(metrics_.descent_);
    writer.Put(metrics_.lineHeight_);
    writer.Put(metrics_.advances_);
    for (const FontGlyph& glyph : glyphs_) {
        writer.Put(glyph.uvMin);
        writer.Put(glyph.uvMax);
        writer.Put(glyph.offset);
        writer.Put(glyph.size);
        writer.Put(glyph.advance);
        writer.Put(static_cast<uint8_t>(glyph.hasBitmap ? 1 : 0));
    }
    writer.PutBytes(pixels_);
    std::vector<char>& bytes = writer.Data();
    const size_t body = checksumAt + sizeof(uint64_t);
    const uint64_t checksum =
        Fnv1a(14695981039346656037ull, bytes.data() + body, bytes.size() - body);
    std::memcpy(bytes.data() + checksumAt, &checksum, sizeof checksum);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written aside and renamed, so a run stopped halfway never leaves a torn cache.
    const std::filesystem::path partial = file.string() + ".part";
    OwnFile::ReplaceLink(partial);
    {
        // The stream closes at the end of this block, before the rename.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(writer.Data().data(), static_cast<std::streamsize>(writer.Data().size()));
        if (!out) {
            Log::Warning("FontAtlas: cannot write the cache " + file.string());
            return;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        Log::Warning("FontAtlas: cannot write the cache " + file.string());
    }
}

namespace {

// The options as baked (each at least its minimum), the cache file and its key.
struct Baking {
    float pixelHeight;
    int padding;
    int width;
    std::filesystem::path cacheFile;
    uint64_t key = 0;

    // LoadCached and Load both go through here, so they agree on the clamped options, file and
    // key. Without a cache folder the path stays empty, which Load takes as caching off. The file
    // is named after the font alone, so a bake of the same font with other options replaces the
    // earlier cache.
    Baking(const std::string& path, const std::vector<unsigned char>& font,
           const FontAtlasOptions& options)
        : pixelHeight(std::max(options.pixelHeight, 4.0f)),
          padding(std::max(options.padding, 1)),
          width(std::max(options.width, 64)) {
        if (!options.cacheFolder.empty()) {
            key = CacheKey(font, pixelHeight, padding, width);
            cacheFile =
                options.cacheFolder / (std::filesystem::path(path).stem().string() + ".fontatlas");
        }
    }
};

}  // namespace

// The font is read even though nothing is baked, because its bytes are part of the key.
std::optional<FontAtlas> FontAtlas::LoadCached(const std::string& path,
                                               const FontAtlasOptions& options) {
    const std::optional<std::vector<unsigned char>> data = ReadFile(path);
    if (!data || data->empty() || options.cacheFolder.empty()) {
        return std::nullopt;
    }
    const Baking baking(path, *data, options);
    FontAtlas atlas;
    if (!atlas.ReadCache(baking.cacheFile, baking.key)) {
        return std::nullopt;
    }
    atlas.fromCache_ = true;
    return atlas;
}

std::optional<FontAtlas> FontAtlas::Load(const std::string& path, const FontAtlasOptions& options) {
    const std::optional<std::vector<unsigned char>> data = ReadFile(path);
    stbtt_fontinfo info;
    // The data is tested before stb parses it. stb keeps a pointer into these bytes, so data must
    // live until the last glyph is baked.
    if (!data || data->empty() ||
        stbtt_InitFont(&info, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0)) == 0) {
        Log::Error("FontAtlas: cannot load font " + path);
        return std::nullopt;
    }
    const Baking baking(path, *data, options);
    const float pixelHeight = baking.pixelHeight;
    const int padding = baking.padding;
    const int width = baking.width;
    const std::filesystem::path& cacheFile = baking.cacheFile;
    const uint64_t key = baking.key;

    FontAtlas atlas;
    if (!cacheFile.empty()) {
        if (atlas.ReadCache(cacheFile, key)) {
            atlas.fromCache_ = true;
            return atlas;
        }
        // A failed read may have filled some members, so baking starts from a fresh atlas.
        atlas = FontAtlas();
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    const float distanceScale = 128.0f / static_cast<float>(padding);
    atlas.metrics_ = *TextMetrics::FromFontData(data->data(), data->size());
    // How much a sampled value in 0..1 changes over one full pixel height. With padding 8 and
    // height 64 this is 16 * 64 / 255, about 4.
    atlas.distancePerUnit_ = distanceScale * pixelHeight / 255.0f;

    // baked, origins and glyphs_ share one index, the codepoint minus kFirst.
    std::vector<BakedGlyph> baked(kLast - kFirst + 1);
    for (char32_t cp = kFirst; cp <= kLast; ++cp) {
        BakedGlyph& glyph = baked[cp - kFirst];
        // Set for glyphs without a bitmap as well, so a space still moves the pen.
        atlas.glyphs_[cp - kFirst].advance = atlas.metrics_.Advance(cp);
        glyph = BakeGlyph(info, scale, static_cast<int>(cp), padding);
    }

    // Shelf packing in codepoint order, one texel of gap so filtering never bleeds.
    std::vector<glm::ivec2> origins(baked.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        if (baked[i].pixels.empty()) {
            continue;
        }
        // The extra 1 keeps a gap at the right border. In a width of 64, glyphs 20 wide start at
        // 1, 22 and 43, where 43 + 20 + 1 just fits, and the fourth opens a new shelf.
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
    // Doubles until the last shelf and its gap fit: y = 60 with a shelf of 20 needs 81 rows and
    // gets 128.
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
        // stb measures y downwards from the baseline, so the sign flips to y up. A top 48 pixels
        // above it at height 64 becomes 0.75.
        glyph.offset =
            glm::vec2(static_cast<float>(b.xoff), static_cast<float>(-b.yoff)) / pixelHeight;
        glyph.size =
            glm::vec2(static_cast<float>(b.width), static_cast<float>(b.height)) / pixelHeight;
    }
    Log::Info("FontAtlas: baked " + path + " into " + std::to_string(width) + "x" +
              std::to_string(height));
    if (!cacheFile.empty()) {
        atlas.WriteCache(cacheFile, key);
    }
    return atlas;
}

const FontGlyph* FontAtlas::Find(char32_t codepoint) const {
    if (codepoint < kFirst || codepoint > kLast) {
        return nullptr;
    }
    return &glyphs_[codepoint - kFirst];
}

// The fallback's place in the table is used unchecked, so kFallback must stay within
// kFirst..kLast.
const FontGlyph& FontAtlas::GlyphFor(char32_t codepoint) const {
    const FontGlyph* glyph = Find(codepoint);
    return glyph != nullptr ? *glyph : glyphs_[kFallback - kFirst];
}

glm::vec2 FontAtlas::Measure(std::string_view utf8) const {
    return metrics_.Measure(utf8);
}

// Quads are appended and out is not cleared, so the caller empties it when starting anew.
void FontAtlas::Layout(std::string_view utf8, TextAlign align, std::vector<GlyphQuad>& out) const {
    const float blockHeight = Measure(utf8).y;
    // For a block height and line height of 1, ascent 0.75 and descent -0.25, the first baseline
    // is -0.25, which puts the text from -0.5 to 0.5.
    const float lineHeight = LineHeight();
    // Centre the block between the first line's ascent and the last line's descent.
    float baseline = blockHeight * 0.5f - (lineHeight - (Ascent() - Descent())) * 0.5f - Ascent();
    size_t lineStart = 0;
    // The test allows lineStart to equal the size, so a last line left empty by a trailing newline
    // still gets its pass; the failed search below then ends the loop.
    while (lineStart <= utf8.size()) {
        const float lineWidth = metrics_.LineWidth(utf8, lineStart);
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
                // The first corner is the lower left, as y points up here, while uvMin belongs to
                // the glyph's top-left, so v runs against y.
                out.push_back({{topLeft.x, topLeft.y - glyph.size.y},
                               {topLeft.x + glyph.size.x, topLeft.y},
                               glyph.uvMin,
                               glyph.uvMax});
            }
            pen += glyph.advance;
        }
        // A byte search is enough, because in UTF-8 a newline byte never occurs inside a longer
        // sequence.
        const size_t newline = utf8.find('\n', lineStart);
        if (newline == std::string_view::npos) {
            break;
        }
        lineStart = newline + 1;
        baseline -= lineHeight;
    }
}

}  // namespace platform
