// The baked font's cache file: whatever it holds, the reader gives a checked atlas or none
// (never a glyph read from bytes that are no glyph). The first byte chooses what the rest is:
// the file as it is, or the sizes, metrics and glyphs of a body behind this font's real header
// and followed by the real atlas's pixels, under the right checksum, so that the body's reader
// sees the input and not only the checksum test.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "platform/device/Device.h"
#include "platform/render/FontAtlas.h"

namespace {

platform::FontAtlasOptions Options() {
    platform::FontAtlasOptions options;
    options.cacheFolder = platform::Device::DataFolder() / "cache";
    return options;
}

std::filesystem::path CacheFile() {
    const std::string font = platform::FontAtlas::DefaultFontPath();
    return Options().cacheFolder / (std::filesystem::path(font).stem().string() + ".fontatlas");
}

// Magic, version and key of a cache this font really has, and its pixels.
std::string& Header() {
    static std::string header;
    return header;
}
std::string& Pixels() {
    static std::string pixels;
    return pixels;
}

uint64_t Fnv1a(const std::string& bytes, size_t from) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = from; i < bytes.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("font-cache");
    if (!platform::FontAtlas::Load(platform::FontAtlas::DefaultFontPath(), Options())) {
        __builtin_trap();
    }
    std::ifstream in(CacheFile(), std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    Header() = file.substr(0, 20);
    int32_t size[2] = {0, 0};
    std::memcpy(size, file.data() + 28, sizeof size);
    Pixels() = file.substr(file.size() - static_cast<size_t>(size[0]) * size[1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 1) {
        std::string body = std::move(bytes) + Pixels();
        const uint64_t checksum = Fnv1a(body, 0);
        bytes = Header();
        bytes.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
        bytes += body;
    }
    {
        std::ofstream out(CacheFile(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const auto atlas =
        platform::FontAtlas::LoadCached(platform::FontAtlas::DefaultFontPath(), Options());
    if (atlas) {
        atlas->Measure("Frog Mage 1234 ?!");
        std::vector<platform::GlyphQuad> quads;
        atlas->Layout("Frog\nMage", platform::TextAlign::Center, quads);
    }
    return 0;
}
