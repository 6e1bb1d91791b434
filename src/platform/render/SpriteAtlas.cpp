#include "platform/render/SpriteAtlas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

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
#include "platform/log/Log.h"
#include "platform/render/IRenderer.h"

namespace platform {
namespace {

// Clear texels around each picture: enough for linear filtering and two mip levels.
constexpr int kPadding = 4;
constexpr int kMaxWidth = 4096;
constexpr unsigned kMaxThreads = 4;
// Bump when the rasterising or the packing changes, so old cached pictures are not read.
constexpr uint64_t kCacheVersion = 1;

struct GObjectDeleter {
    void operator()(void* object) const { g_object_unref(object); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

std::string ErrorText(GError* error) {
    std::unique_ptr<GError, ErrorDeleter> owned(error);
    return owned ? owned->message : "unknown error";
}

struct Rasterised {
    std::string name;
    std::filesystem::path file;
    glm::vec2 size{0.0f};  // canvas units
    Image picture;
    glm::ivec2 origin{0};
};

Rasterised Rasterise(const std::filesystem::path& file, float scale) {
    Rasterised out;
    out.file = file;
    out.name = file.stem().string();
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        throw DataError(file.string(), "", "", "not a readable SVG: " + ErrorText(error));
    }
    double width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0.0 ||
        height <= 0.0) {
        throw DataError(file.string(), "", "", "the SVG needs a width and a height");
    }
    out.size = {static_cast<float>(width), static_cast<float>(height)};
    const int pixelsX = std::max(1, static_cast<int>(std::ceil(width * scale - 0.01)));
    const int pixelsY = std::max(1, static_cast<int>(std::ceil(height * scale - 0.01)));
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsX, pixelsY));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0.0, 0.0, width * scale, height * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw DataError(file.string(), "", "", "cannot be drawn: " + ErrorText(error));
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps premultiplied native-endian ARGB; the image is straight RGBA.
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    out.picture = Image(pixelsX, pixelsY);
    for (int y = 0; y < pixelsY; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < pixelsX; ++x) {
            const uint32_t argb = row[x];
            const unsigned a = argb >> 24;
            glm::u8vec4 rgba(0);
            if (a > 0) {
                const auto straight = [a](unsigned c) {
                    return static_cast<uint8_t>(std::min(255u, (c * 255u + a / 2) / a));
                };
                rgba = {straight((argb >> 16) & 0xff), straight((argb >> 8) & 0xff),
                        straight(argb & 0xff), static_cast<uint8_t>(a)};
            }
            out.picture.SetPixel(x, y, rgba);
        }
    }
    return out;
}

// Tallest first onto shelves of a width near the square root of the total area.
glm::ivec2 Pack(std::vector<Rasterised>& items) {
    int64_t area = 0;
    int widest = 1;
    for (const Rasterised& item : items) {
        area += static_cast<int64_t>(item.picture.Width() + kPadding) *
                (item.picture.Height() + kPadding);
        widest = std::max(widest, item.picture.Width() + 2 * kPadding);
    }
    int width = 256;
    while (width < kMaxWidth && static_cast<int64_t>(width) * width < area * 5 / 4) {
        width *= 2;
    }
    width = std::max(width, widest);
    std::vector<Rasterised*> order;
    for (Rasterised& item : items) {
        order.push_back(&item);
    }
    std::stable_sort(order.begin(), order.end(), [](const Rasterised* a, const Rasterised* b) {
        return a->picture.Height() > b->picture.Height();
    });
    int x = kPadding, y = kPadding, shelf = 0;
    for (Rasterised* item : order) {
        if (x + item->picture.Width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        item->origin = {x, y};
        x += item->picture.Width() + kPadding;
        shelf = std::max(shelf, item->picture.Height());
    }
    const int height = (y + shelf + kPadding + 3) / 4 * 4;
    return {width, height};
}

uint64_t Fnv1a(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    std::sort(files.begin(), files.end());
    return files;
}

std::string CacheKey(const std::vector<std::filesystem::path>& files, float scale) {
    uint64_t hash = 14695981039346656037ull;
    hash = Fnv1a(hash, &kCacheVersion, sizeof kCacheVersion);
    hash = Fnv1a(hash, &scale, sizeof scale);
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        const std::string text = ReadAll(file);
        const uint64_t length = text.size();
        hash = Fnv1a(hash, name.data(), name.size() + 1);
        hash = Fnv1a(hash, &length, sizeof length);
        hash = Fnv1a(hash, text.data(), text.size());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// The cached picture is raw RGBA after its width and height: reading a PNG back costs about
// as much as rasterising the SVGs again.
Image ReadRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    int32_t size[2] = {0, 0};
    if (!in.read(reinterpret_cast<char*>(size), sizeof size) || size[0] <= 0 || size[1] <= 0 ||
        size[0] > kMaxWidth || size[1] > 16384) {
        return {};
    }
    Image image(size[0], size[1]);
    std::vector<uint8_t>& pixels = image.Data();
    if (!in.read(reinterpret_cast<char*>(pixels.data()),
                 static_cast<std::streamsize>(pixels.size())) ||
        in.peek() != std::char_traits<char>::eof()) {
        return {};
    }
    return image;
}

bool WriteRaw(const std::filesystem::path& file, const Image& image) {
    // Written aside and renamed, so a run stopped halfway never leaves a torn picture.
    const std::filesystem::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        const int32_t size[2] = {image.Width(), image.Height()};
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(image.Data().data()),
                  static_cast<std::streamsize>(image.Data().size()));
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

}  // namespace

SpriteAtlas SpriteAtlas::Load(const std::filesystem::path& folder, float scale,
                              const std::filesystem::path& cacheFolder) {
    SpriteAtlas atlas;
    atlas.scale_ = std::max(scale, 0.01f);
    const std::vector<std::filesystem::path> files = SvgFiles(folder);

    std::filesystem::path cachedPicture, cachedIndex;
    if (!cacheFolder.empty()) {
        const std::string key = CacheKey(files, atlas.scale_);
        cachedPicture = cacheFolder / ("sprites-" + key + ".rgba");
        cachedIndex = cacheFolder / ("sprites-" + key + ".json");
        Image picture = ReadRaw(cachedPicture);
        std::ifstream index(cachedIndex);
        nlohmann::json entries = nlohmann::json::parse(index, nullptr, false);
        if (!picture.Empty() && entries.is_object() && entries.size() == files.size()) {
            const glm::vec2 texel = 1.0f / glm::vec2(picture.Width(), picture.Height());
            bool valid = true;
            for (const auto& [name, e] : entries.items()) {
                if (!e.is_array() || e.size() != 6 ||
                    !std::all_of(e.begin(), e.end(), [](const auto& v) { return v.is_number(); })) {
                    valid = false;
                    break;
                }
                const glm::vec2 origin(e[0].get<float>(), e[1].get<float>());
                const glm::vec2 pixels(e[2].get<float>(), e[3].get<float>());
                atlas.sprites_[name] = {{},
                                        {origin * texel, (origin + pixels) * texel},
                                        {e[4].get<float>(), e[5].get<float>()}};
            }
            if (valid) {
                atlas.picture_ = std::move(picture);
                atlas.fromCache_ = true;
                return atlas;
            }
            atlas.sprites_.clear();
        }
    }

    // A few threads share the files: each SVG has its own handle and surface. The first
    // broken file in name order is the one reported.
    std::vector<Rasterised> items(files.size());
    std::vector<std::exception_ptr> errors(files.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            try {
                items[i] = Rasterise(files[i], atlas.scale_);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < std::min<size_t>(threads, files.size()); ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    const glm::ivec2 size = Pack(items);
    atlas.picture_ = Image(size.x, size.y);
    const glm::vec2 texel = 1.0f / glm::vec2(size);
    nlohmann::json entries = nlohmann::json::object();
    for (const Rasterised& item : items) {
        const Image& p = item.picture;
        for (int y = 0; y < p.Height(); ++y) {
            std::copy_n(
                p.Data().begin() + static_cast<ptrdiff_t>(y) * p.Width() * 4, p.Width() * 4,
                atlas.picture_.Data().begin() +
                    (static_cast<ptrdiff_t>(item.origin.y + y) * size.x + item.origin.x) * 4);
        }
        const glm::vec2 origin(item.origin);
        const glm::vec2 pixels(p.Width(), p.Height());
        atlas.sprites_[item.name] = {{}, {origin * texel, (origin + pixels) * texel}, item.size};
        entries[item.name] = {item.origin.x, item.origin.y, p.Width(),
                              p.Height(),    item.size.x,   item.size.y};
    }

    if (!cacheFolder.empty() && !items.empty()) {
        std::error_code error;
        std::filesystem::create_directories(cacheFolder, error);
        // The index goes last: a picture without an index is never read.
        // Pictures of older sources are of no further use.
        for (const auto& entry : std::filesystem::directory_iterator(cacheFolder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("sprites-", 0) == 0 && entry.path() != cachedPicture &&
                entry.path() != cachedIndex) {
                std::filesystem::remove(entry.path(), error);
            }
        }
        if (!error && WriteRaw(cachedPicture, atlas.picture_)) {
            std::ofstream(cachedIndex) << entries.dump();
        } else {
            Log::Warning("SpriteAtlas: cannot write the cache " + cachedPicture.string());
        }
    }
    return atlas;
}

void SpriteAtlas::Upload(IRenderer& renderer) {
    texture_ = renderer.CreateTexture(picture_);
    for (auto& [name, sprite] : sprites_) {
        sprite.texture = texture_;
    }
}

std::optional<SpriteAtlas::Sprite> SpriteAtlas::Find(std::string_view name) const {
    const auto found = sprites_.find(name);
    if (found == sprites_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace platform
