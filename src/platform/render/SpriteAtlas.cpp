/*
 * Draws a folder of SVG files into one RGBA picture and keeps, under each file's stem, the texture
 * coordinates where it lies. Load lists the files, tries the cache, and on a miss rasterises on a
 * few threads, packs, copies the pictures together and writes the cache; LoadCached stops after
 * the try. Both build the cache file names from a key over the scale and the SVGs' names and
 * bytes, so an edited SVG misses the old files. Upload has to run before ReleasePicture, since it
 * makes the texture from the picture, and sprites found before Upload carry no texture from it.
 */
#include "platform/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/DataError.h"
#include "platform/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/log/OwnFile.h"
#include "platform/render/IRenderer.h"

namespace platform {
namespace {

// Clear texels around each picture: enough for linear filtering and two mip levels.
constexpr int kPadding = 4;
// Pack stops doubling the width here, and ReadRaw refuses a cached picture that is wider.
constexpr int kMaxWidth = 4096;
// Counts the calling thread, which works beside the others in Load.
constexpr unsigned kMaxThreads = 4;
// Bump when the rasterising or the packing changes, so old cached pictures are not read.
constexpr uint64_t kCacheVersion = 3;
// Larger pictures could not be packed into an atlas the texture limits allow.
constexpr int kMaxHeight = 16384;

// One SVG on its way into the atlas: name is the file's stem, and Pack sets origin, the top left
// texel of the picture itself with the padding left out.
struct Rasterised {
    std::string name;
    SpriteAtlas::SvgPicture svg;
    glm::ivec2 origin{0};
};

// Biggest first, each where its top lands lowest on the skyline of those placed before
// (leftmost on a tie), in a width near the square root of the total area. Small pictures
// fill the room beside tall ones that shelves would leave empty.
glm::ivec2 Pack(std::vector<Rasterised>& items) {
    // Each picture counts with the gap on its right and below. The sums are 64-bit because texel
    // counts of many large pictures can pass the int range.
    int64_t area = 0;
    int widest = 1;
    for (const Rasterised& item : items) {
        area += static_cast<int64_t>(item.svg.picture.Width() + kPadding) *
                (item.svg.picture.Height() + kPadding);
        widest = std::max(widest, item.svg.picture.Width() + 2 * kPadding);
    }
    int width = 256;
    // Leaves a quarter more room than the pictures need. An area of 200000 asks for 250000: 256
    // squared is 65536, too small, and 512 squared is 262144, so the width is 512.
    while (width < kMaxWidth && static_cast<int64_t>(width) * width < area * 5 / 4) {
        width *= 2;
    }
    // With room for the widest picture and a gap on both sides, the search below finds a place for
    // every picture, at worst from the first segment.
    width = std::max(width, widest);
    std::vector<Rasterised*> order;
    order.reserve(items.size());
    for (Rasterised& item : items) {
        order.push_back(&item);
    }
    const auto areaOf = [](const Rasterised* r) {
        return static_cast<int64_t>(r->svg.picture.Width()) * r->svg.picture.Height();
    };
    // Stable, so pictures of equal area keep the order of items and the same input gives the same
    // layout. Pointers are sorted to leave items itself in file order.
    std::stable_sort(order.begin(), order.end(), [&](const Rasterised* a, const Rasterised* b) {
        return areaOf(a) > areaOf(b);
    });
    // The skyline: each segment's span is taken below its y. A picture takes its width and
    // the gap after it.
    struct Segment {
        int x;
        int width;
        int y;
    };
    // Segments stay ordered by x and cover the span from kPadding to width without holes; the
    // search and the merge below depend on both. Starting at kPadding keeps the left and top edges
    // clear.
    std::vector<Segment> sky{{kPadding, width - kPadding, kPadding}};
    std::vector<Segment> next;
    int height = kPadding;
    for (Rasterised* item : order) {
        const int w = item->svg.picture.Width() + kPadding;
        const int h = item->svg.picture.Height();
        int bestTop = 0;
        glm::ivec2 best{0};
        // Later segments start further right, so once one leaves too little width the rest do too.
        for (size_t i = 0; i < sky.size() && sky[i].x + w <= width; ++i) {
            int y = 0;
            int need = w;
            for (size_t k = i; need > 0 && k < sky.size(); ++k) {
                // The picture must clear the largest y under its span. With w 60 over a segment 30
                // wide at y 4 and the next 50 wide at y 24, it lands at 24.
                y = std::max(y, sky[k].y);
                need -= sky[k].width;
            }
            // bestTop 0 means no place yet, as a real one is at least two paddings. The strict
            // comparison keeps the leftmost of equal places.
            if (need <= 0 && (bestTop == 0 || y + h + kPadding < bestTop)) {
                bestTop = y + h + kPadding;
                best = {sky[i].x, y};
            }
        }
        item->origin = best;
        height = std::max(height, bestTop);
        next.clear();
        const int end = best.x + w;
        // Cuts the new picture's span out of the skyline, keeping what sticks out on either side.
        // A segment from 4 to 104 under a picture at x 4 with w 40 leaves one from 44, 60 wide.
        // Any room between an old segment and the picture's top is given up.
        for (const Segment& segment : sky) {
            const int segmentEnd = segment.x + segment.width;
            if (segmentEnd <= best.x || segment.x >= end) {
                next.push_back(segment);
                continue;
            }
            if (segment.x < best.x) {
                next.push_back({segment.x, best.x - segment.x, segment.y});
            }
            if (segmentEnd > end) {
                next.push_back({end, segmentEnd - end, segment.y});
            }
        }
        next.push_back({best.x, w, bestTop});
        // The new segment was added last, so the order by x has to be restored before neighbours
        // can be compared.
        std::sort(next.begin(), next.end(),
                  [](const Segment& a, const Segment& b) { return a.x < b.x; });
        sky.clear();
        for (const Segment& segment : next) {
            // The segments touch, so neighbours at one height join by adding their widths. This
            // keeps the list short.
            if (!sky.empty() && sky.back().y == segment.y) {
                sky.back().width += segment.width;
            } else {
                sky.push_back(segment);
            }
        }
    }
    // Rounds the height up to a multiple of 4: 101 becomes 104. With no items the result is 256 by
    // 4.
    return {width, (height + 3) / 4 * 4};
}

uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps line ends as
// they are, so the hash sees the file's own bytes.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks only at the folder itself, not below it, and the extension must be lower case.
std::vector<std::filesystem::path> SvgFiles(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw DataError(folder.string(), "", "", "no such folder of SVG pictures");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified. CacheKey depends on the order, and so does which broken file
    // Load reports.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Hex(uint64_t value) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
    return hex;
}

// Of the pixels and of the sprites' places: a picture of other bytes, or places given to
// other names, do not match.
std::string Checksum(const Bitmap& picture, const nlohmann::ordered_json& sprites) {
    // ordered_json keeps the order of insertion, so entries parsed back from the index dump to the
    // text that was hashed when they were saved.
    const std::string places = sprites.dump();
    const uint64_t hash =
        Fnv1a(14695981039346656037ull, picture.Data().data(), picture.Data().size());
    return Hex(Fnv1a(hash, places.data(), places.size()));
}

// The scale is hashed by its bytes, so LoadCached and Load must clamp it alike before calling
// this.
std::string CacheKey(const std::vector<std::filesystem::path>& files, float scale) {
    uint64_t hash = 14695981039346656037ull;
    hash = Fnv1a(hash, &kCacheVersion, sizeof kCacheVersion);
    hash = Fnv1a(hash, &scale, sizeof scale);
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        const std::string text = ReadAll(file);
        const uint64_t length = text.size();
        // The extra byte is the string's terminator, which ends the name; the length hashed next
        // marks where the text ends. Bytes moved from one file to the next therefore change the
        // key.
        hash = Fnv1a(hash, name.data(), name.size() + 1);
        hash = Fnv1a(hash, &length, sizeof length);
        hash = Fnv1a(hash, text.data(), text.size());
    }
    return Hex(hash);
}

// The cached picture is raw RGBA after its width and height: reading a PNG back costs about
// as much as rasterising the SVGs again.
Bitmap ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    int32_t size[2] = {0, 0};
    // The sizes are checked before memory is taken, so a damaged header can ask for at most 4096 x
    // 16384 x 4 bytes, 256 MiB.
    if (!in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0 ||
        size[0] > kMaxWidth || size[1] > kMaxHeight) {
        return {};
    }
    Bitmap image(size[0], size[1]);
    std::vector<uint8_t>& pixels = image.Data();
    // The pixels must fill the rest of the file exactly: too few fail the read, and one byte more
    // fails the peek. ReadCache sees either as an empty picture.
    if (!in.read(reinterpret_cast<char*>(pixels.data()),
                 static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return {};
    }
    return image;
}

// Writes the layout ReadRaw expects: two 32-bit sizes in the machine's byte order, then the
// pixels.
bool WriteRaw(const std::filesystem::path& file, const Bitmap& image) {
    const int32_t size[2] = {image.Width(), image.Height()};
    return OwnFile::WriteWhole(file,
                               {std::string_view(reinterpret_cast<const char*>(size), sizeof size),
                                std::string_view(reinterpret_cast<const char*>(image.Data().data()),
                                                 image.Data().size())});
}

}  // namespace

// None means no cache folder or no usable cache, and the caller can go on to Load. A missing SVG
// folder still throws, from SvgFiles.
std::optional<SpriteAtlas> SpriteAtlas::LoadCached(const std::filesystem::path& folder, float scale,
                                                   const std::filesystem::path& cacheFolder) {
    if (cacheFolder.empty()) {
        return std::nullopt;
    }
    SpriteAtlas atlas;
    atlas.scale_ = std::max(scale, 0.01f);
    const std::vector<std::filesystem::path> files = SvgFiles(folder);
    const std::string key = CacheKey(files, atlas.scale_);
    if (!atlas.ReadCache(cacheFolder / ("sprites-" + key + ".rgba"),
                         cacheFolder / ("sprites-" + key + ".json"), files, key)) {
        return std::nullopt;
    }
    return atlas;
}

// Fills sprites_ entry by entry but takes the picture only once every check has passed. A missing
// index returns false without a warning, as on a first start.
bool SpriteAtlas::ReadCache(const std::filesystem::path& cachedPicture,
                            const std::filesystem::path& cachedIndex,
                            const std::vector<std::filesystem::path>& files,
                            const std::string& key) {
    std::error_code error;
    if (!std::filesystem::exists(cachedIndex, error)) {
        return false;
    }
    const auto mismatch = [&cachedIndex, this](const std::string& why) {
        Log::Warning("SpriteAtlas: the cached atlas " + cachedIndex.string() + " " + why +
                     "; drawing it again");
        // Load goes on with this same atlas after a mismatch, so entries already read must not
        // stay behind.
        sprites_.clear();
        return false;
    };
    // The index names the SVG set it was drawn from and the picture's checksum; each sprite
    // must be one of the set's files and lie inside the picture.
    const JsonText::Json index = JsonText::TryParse(ReadAll(cachedIndex)).value_or(nullptr);
    // Text that did not parse has become a JSON null, which is no object. The contains checks come
    // first because indexing a const object with a missing key is undefined.
    if (!index.is_object() || !index.contains("key") || !index.contains("checksum") ||
        !index.contains("sprites") || !index["sprites"].is_object()) {
        return mismatch("is not one of ours");
    }
    if (index["key"] != key) {
        return mismatch("was drawn from other pictures");
    }
    const JsonText::Json& entries = index["sprites"];
    Bitmap picture = ReadRaw(cachedPicture);
    if (picture.Empty() || index["checksum"] != Checksum(picture, entries)) {
        return mismatch("does not match its checksum");
    }
    // With equal counts and each file's stem found below, the index cannot hold a foreign entry:
    // stems differ, as the files share one folder and one extension.
    if (entries.size() != files.size()) {
        return mismatch("does not hold every picture");
    }
    const glm::vec2 whole(picture.Width(), picture.Height());
    const glm::vec2 texel = 1.0f / whole;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        const auto found = entries.find(name);
        if (found == entries.end()) {
            return mismatch("lacks the picture " + name);
        }
        const JsonText::Json& e = *found;
        // The six numbers are x, y, width and height in texels, then the sprite's size, in the
        // order Load writes them.
        if (!e.is_array() || e.size() != 6 ||
            !std::all_of(e.begin(), e.end(), [](const auto& v) { return v.is_number(); })) {
            return mismatch("has a damaged entry for " + name);
        }
        const glm::vec2 origin(e[0].get<float>(), e[1].get<float>());
        const glm::vec2 pixels(e[2].get<float>(), e[3].get<float>());
        const glm::vec2 size(e[4].get<float>(), e[5].get<float>());
        // Asking for all the conditions and negating the whole also refuses NaN, which fails every
        // comparison. The size has no upper limit to meet, hence the isfinite checks.
        if (!(origin.x >= 0 && origin.y >= 0 && pixels.x > 0 && pixels.y > 0 &&
              origin.x + pixels.x <= whole.x && origin.y + pixels.y <= whole.y && size.x > 0 &&
              size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y))) {
            return mismatch("places " + name + " outside its picture");
        }
        // The texture stays empty until Upload. Coordinates are fractions of the picture: 64
        // texels from x 64 in a width of 256 run from 0.25 to 0.5.
        sprites_[name] = {{}, {origin * texel, (origin + pixels) * texel}, size};
    }
    picture_ = std::move(picture);
    fromCache_ = true;
    return true;
}

// Throws DataError for a missing folder, a picture too large or an atlas too high, and passes on
// what the rasteriser throws. Cache trouble only leads to drawing again.
SpriteAtlas SpriteAtlas::Load(const std::filesystem::path& folder, float scale,
                              const std::filesystem::path& cacheFolder,
                              const Rasteriser& rasterise) {
    SpriteAtlas atlas;
    atlas.scale_ = std::max(scale, 0.01f);
    const std::vector<std::filesystem::path> files = SvgFiles(folder);

    std::filesystem::path cachedPicture, cachedIndex;
    std::string key;
    if (!cacheFolder.empty()) {
        key = CacheKey(files, atlas.scale_);
        cachedPicture = cacheFolder / ("sprites-" + key + ".rgba");
        cachedIndex = cacheFolder / ("sprites-" + key + ".json");
        if (atlas.ReadCache(cachedPicture, cachedIndex, files, key)) {
            return atlas;
        }
    }

    // A few threads share the files (the rasteriser is called from each at once). The first
    // broken file in name order is the one reported.
    std::vector<Rasterised> items(files.size());
    // One slot per file, like items, so the threads write to different elements and need no lock.
    std::vector<std::exception_ptr> errors(files.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one thread; a thread ends when it draws an
        // index past the last file.
        for (size_t i = next++; i < files.size(); i = next++) {
            try {
                items[i] = {files[i].stem().string(), rasterise(files[i], atlas.scale_), {0, 0}};
                const Bitmap& p = items[i].svg.picture;
                if (p.Width() > MAX_PICTURE_PIXELS || p.Height() > MAX_PICTURE_PIXELS) {
                    throw DataError(files[i].string(), "", "",
                                    "the picture is " + std::to_string(p.Width()) + "x" +
                                        std::to_string(p.Height()) + " pixels, more than " +
                                        std::to_string(MAX_PICTURE_PIXELS) + " a side");
                }
            } catch (...) {
                // An exception leaving a std::thread would end the program, so it is kept here and
                // thrown again after the join.
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> workers;
    // Starts at 1 because this thread takes a share too: two files on eight cores make one extra
    // worker, and no files make none.
    for (unsigned t = 1; t < std::min<size_t>(threads, files.size()); ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        // After the joins, items and errors can be read without further synchronising.
        worker.join();
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    const glm::ivec2 size = Pack(items);
    if (size.y > kMaxHeight) {
        throw DataError(folder.string(), "", "",
                        "the pictures together need an atlas " + std::to_string(size.y) +
                            " pixels high, more than " + std::to_string(kMaxHeight));
    }
    atlas.picture_ = Bitmap(size.x, size.y);
    const glm::vec2 texel = 1.0f / glm::vec2(size);
    JsonText::Json entries = JsonText::Json::object();
    for (const Rasterised& item : items) {
        const Bitmap& p = item.svg.picture;
        // Copied row by row, since an atlas row is size.x texels long and a picture's own row is
        // shorter. Each texel is 4 bytes.
        for (int y = 0; y < p.Height(); ++y) {
            std::copy_n(
                p.Data().begin() + static_cast<ptrdiff_t>(y) * p.Width() * 4, p.Width() * 4,
                atlas.picture_.Data().begin() +
                    (static_cast<ptrdiff_t>(item.origin.y + y) * size.x + item.origin.x) * 4);
        }
        const glm::vec2 origin(item.origin);
        const glm::vec2 pixels(p.Width(), p.Height());
        atlas.sprites_[item.name] = {
            {}, {origin * texel, (origin + pixels) * texel}, item.svg.size};
        // The index holds texels, not fractions, so ReadCache can check them against the picture's
        // size before dividing.
        entries[item.name] = {item.origin.x, item.origin.y,   p.Width(),
                              p.Height(),    item.svg.size.x, item.svg.size.y};
    }

    if (!cacheFolder.empty() && !items.empty()) {
        std::error_code error;
        std::filesystem::create_directories(cacheFolder, error);
        // The index goes last: a picture without an index is never read.
        // Pictures of older sources are of no further use.
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, error)) {
            const std::string name = entry.path().filename().string();
            // Removes every other sprites- file, whatever scale or SVG folder it came from, so the
            // cache folder holds one atlas at a time.
            if (name.rfind("sprites-", 0) == 0 && entry.path() != cachedPicture &&
                entry.path() != cachedIndex) {
                std::filesystem::remove(entry.path(), error);
            }
        }
        if (!error && WriteRaw(cachedPicture, atlas.picture_)) {
            // The checksum covers the picture and these same entries, which ties the two files
            // together.
            const JsonText::Json index = {{"key", key},
                                          {"checksum", Checksum(atlas.picture_, entries)},
                                          {"sprites", entries}};
            OwnFile::ReplaceLink(cachedIndex);
            std::ofstream(cachedIndex) << index.dump();
        } else {
            Log::Warning("SpriteAtlas: cannot write the cache " + cachedPicture.string());
        }
    }
    return atlas;
}

// Each sprite holds its own copy of the handle, so all of them are updated here.
void SpriteAtlas::Upload(IRenderer& renderer) {
    texture_ = renderer.CreateTexture(picture_);
    for (auto& [name, sprite] : sprites_) {
        sprite.texture = texture_;
    }
}

// Frees the pixels in main memory while the sprites keep their places and texture.
void SpriteAtlas::ReleasePicture() {
    picture_ = Bitmap();
}

// Returns a copy, so a sprite fetched before Upload does not gain the texture later.
std::optional<SpriteAtlas::Sprite> SpriteAtlas::Find(std::string_view name) const {
    const auto found = sprites_.find(name);
    if (found == sprites_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace platform
