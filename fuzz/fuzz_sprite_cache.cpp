// The sprite atlas cache's index: whatever it holds, the reader gives a checked atlas whose
// sprites lie inside its picture, or none. The first byte chooses what the rest is: the index
// as it is, or JSON given the real key and checksum for its sprites, so the reader sees the
// input past the checksum test.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzFolder.h"
#include "platform/device/Device.h"
#include "platform/json/JsonText.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/svg/SvgRasteriser.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    return platform::Device::DataFolder() / "ui";
}
fs::path Cache() {
    return platform::Device::DataFolder() / "cache";
}

fs::path CacheFile(const char* extension) {
    for (const auto& entry : fs::directory_iterator(Cache())) {
        if (entry.path().extension() == extension) {
            return entry.path();
        }
    }
    __builtin_trap();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Cached {
    fs::path index;
    std::string key;
    std::string pixels;  // the picture's bytes after its width and height
};

Cached& State() {
    static Cached cached;
    return cached;
}

uint64_t Fnv1a(uint64_t hash, const std::string& bytes) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetUpFuzzFolders("sprite-cache");
    fs::create_directories(Folder());
    std::ofstream(Folder() / "a.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
           R"(<rect width="40" height="20" fill="#ff0000"/></svg>)";
    std::ofstream(Folder() / "b.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
           R"(<circle cx="15" cy="15" r="15" fill="#00ff00"/></svg>)";
    platform::SpriteAtlas::Load(Folder(), 1.0f, Cache(), platform::SvgRasteriser::Rasterise);
    Cached& c = State();
    c.index = CacheFile(".json");
    c.key = platform::JsonText::Parse(ReadAll(c.index))["key"].get<std::string>();
    c.pixels = ReadAll(CacheFile(".rgba")).substr(8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const Cached& c = State();
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 1) {
        if (std::optional<platform::JsonText::Json> sprites = platform::JsonText::TryParse(text)) {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(
                              Fnv1a(Fnv1a(14695981039346656037ull, c.pixels), sprites->dump())));
            text =
                platform::JsonText::Json{{"key", c.key}, {"checksum", hex}, {"sprites", *sprites}}
                    .dump();
        }
    }
    {
        std::ofstream out(c.index, std::ios::binary | std::ios::trunc);
        out << text;
    }
    const std::optional<platform::SpriteAtlas> atlas =
        platform::SpriteAtlas::LoadCached(Folder(), 1.0f, Cache());
    if (atlas) {
        for (const auto& [name, sprite] : atlas->Sprites()) {
            if (!(sprite.uv.x >= 0 && sprite.uv.y >= 0 && sprite.uv.z <= 1 && sprite.uv.w <= 1)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
