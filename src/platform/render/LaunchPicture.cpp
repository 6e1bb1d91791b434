#include "platform/render/LaunchPicture.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include <glm/common.hpp>

#include "platform/log/Log.h"
#include "platform/log/OwnFile.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlObject.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Window.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'M', 'A', 'L', 'A', 'U', 'N', 'C', 'H'};
// Bump when the layout of the file or of its pixels changes.
constexpr uint32_t kVersion = 1;
constexpr uint32_t kBgraFlag = 1;
// Far above any screen; a header claiming more is damaged, and is not allocated for.
constexpr int32_t kMaxSide = 16384;
constexpr uint32_t kMaxKey = 4096;
// GL_BGRA, which the ES headers of the browser build do not name; only desktop GL uses it.
constexpr GLenum kBgra = 0x80E1;

constexpr const char* kCopyVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kCopyFragment = R"(
uniform sampler2D picture;
out vec4 colour;
void main() {
    colour = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
}
)";

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t flags;
    int32_t width;
    int32_t height;
    uint32_t keyLength;
    uint32_t reserved;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 40);

// Word by word, each step a bijection of the running value: any one changed word changes the
// result. About a tenth of a millisecond for a 540x960 picture.
// The size and pixel order are in it too: the same bytes as another shape are another picture.
uint64_t Checksum(glm::ivec2 size, bool bgra, const std::string& key,
                  const std::vector<uint8_t>& pixels) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    const auto mix = [&h](uint64_t word) {
        h ^= word;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
    };
    mix(static_cast<uint32_t>(size.x));
    mix(static_cast<uint32_t>(size.y));
    mix(bgra ? 1 : 0);
    for (unsigned char c : key) {
        mix(c);
    }
    size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, pixels.data() + i, sizeof word);
        mix(word);
    }
    for (; i < pixels.size(); ++i) {
        mix(pixels[i]);
    }
    return h;
}

// The copy's program, its binary cached like the renderer's. Built after the renderer let its
// compiler go, so a compile here lets it go again.
std::optional<ShaderProgram> CopyProgram(bool gles, const std::filesystem::path& programCache) {
    std::optional<ShaderProgram> program =
        ShaderProgram::Build("launch", kCopyVertex, kCopyFragment, gles, programCache);
    if (program && !program->FromCache()) {
        ShaderProgram::ReleaseCompiler();
    }
    return program;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

size_t PixelBytes(glm::ivec2 size) {
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
}

}  // namespace

LaunchPicture::LaunchPicture(glm::ivec2 size, bool bgra, std::string key,
                             std::vector<uint8_t> pixels)
    : size_(size), bgra_(bgra), key_(std::move(key)), pixels_(std::move(pixels)) {}

bool LaunchPicture::Supported() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

std::string LaunchPicture::FileStamp(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return {};
    }
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) {
        return {};
    }
    return std::to_string(size) + ":" +
           std::to_string(static_cast<long long>(time.time_since_epoch().count()));
}

std::string LaunchPicture::ProgramStamp() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : FileStamp(program);
}

StoredLaunchPicture LaunchPicture::Read(const std::filesystem::path& file) {
    StoredLaunchPicture out;
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        std::error_code error;
        out.problem = std::filesystem::exists(file, error) ? "cannot be read" : "missing";
        return out;
    }
    Header header{};
    if (std::fread(&header, sizeof header, 1, in.get()) != 1) {
        out.problem = "is shorter than its header";
        return out;
    }
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        out.problem = "is not a launch picture";
        return out;
    }
    if (header.version != kVersion) {
        out.problem = "is of another version";
        return out;
    }
    if (header.width <= 0 || header.height <= 0 || header.width > kMaxSide ||
        header.height > kMaxSide || header.keyLength > kMaxKey ||
        (header.flags & ~kBgraFlag) != 0) {
        out.problem = "has a damaged header";
        return out;
    }
    const glm::ivec2 size{header.width, header.height};
    std::string key(header.keyLength, '\0');
    std::vector<uint8_t> pixels(PixelBytes(size));
    if ((header.keyLength > 0 && std::fread(key.data(), header.keyLength, 1, in.get()) != 1) ||
        std::fread(pixels.data(), pixels.size(), 1, in.get()) != 1) {
        out.problem = "is truncated";
        return out;
    }
    if (std::fgetc(in.get()) != EOF) {
        out.problem = "is longer than its picture";
        return out;
    }
    if (Checksum(size, (header.flags & kBgraFlag) != 0, key, pixels) != header.checksum) {
        out.problem = "does not match its checksum";
        return out;
    }
    out.picture.emplace(size, (header.flags & kBgraFlag) != 0, std::move(key), std::move(pixels));
    return out;
}

std::string LaunchPicture::Mismatch(const std::string& key, glm::ivec2 size, bool gles) const {
    if (size != size_) {
        return "is of another window size";
    }
    // The pixel order is the one the context reads fastest; another one would need a shader.
    if (bgra_ == gles) {
        return "is in another pixel order";
    }
    if (key != key_) {
        return "was made by another build or with other options";
    }
    return {};
}

LaunchPicture LaunchPicture::Capture(glm::ivec2 size, bool gles, std::string key) {
    // Desktop GL reads and uploads BGRA without converting; ES promises only RGBA.
    const bool bgra = !gles;
    std::vector<uint8_t> pixels(PixelBytes(glm::max(size, glm::ivec2(0))));
    if (!pixels.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, size.x, size.y, bgra ? kBgra : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    return LaunchPicture(size, bgra, std::move(key), std::move(pixels));
}

std::vector<uint8_t> LaunchPicture::Head() const {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.flags = bgra_ ? kBgraFlag : 0;
    header.width = size_.x;
    header.height = size_.y;
    header.keyLength = static_cast<uint32_t>(key_.size());
    header.checksum = Checksum(size_, bgra_, key_, pixels_);
    std::vector<uint8_t> bytes(sizeof header + key_.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, key_.data(), key_.size());
    return bytes;
}

std::vector<uint8_t> LaunchPicture::Encode() const {
    std::vector<uint8_t> bytes = Head();
    bytes.insert(bytes.end(), pixels_.begin(), pixels_.end());
    return bytes;
}

bool LaunchPicture::Write(const std::filesystem::path& file) const {
    const auto fail = [&file](const std::string& why) {
        Log::Warning("LaunchPicture: cannot write " + file.string() + ": " + why);
        return false;
    };
    if (size_.x <= 0 || size_.y <= 0 || pixels_.size() != PixelBytes(size_) ||
        key_.size() > kMaxKey) {
        return fail("no picture was read");
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The pixels straight from memory: no second copy of the picture.
    const std::vector<uint8_t> head = Head();
    if (!OwnFile::WriteWhole(
            file,
            {std::string_view(reinterpret_cast<const char*>(head.data()), head.size()),
             std::string_view(reinterpret_cast<const char*>(pixels_.data()), pixels_.size())})) {
        return fail("the disk refused it");
    }
    return true;
}

bool LaunchPicture::Draw(const Window& window, const std::filesystem::path& programCache) const {
    if (window.DrawableSize() != size_ || bgra_ == window.IsGles()) {
        return false;
    }
    // One triangle over the window, each pixel fetched from its own texel: an exact copy.
    // (A blit from a texture to the window takes llvmpipe's general path, whose shaders it
    // compiles on first use, about 25 ms; this program's binary is cached like the
    // renderer's, which leaves one small shader variant to compile.)
    std::optional<ShaderProgram> program = CopyProgram(window.IsGles(), programCache);
    if (!program) {
        return false;
    }
    GlTexture texture = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, bgra_ ? kBgra : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels_.data());
    GlVertexArray vertices = GlVertexArray::Create();
    glBindVertexArray(vertices.Id());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    program->Use();
    glUniform1i(program->Uniform("picture"), 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glGetError() == GL_NO_ERROR;
}

bool LaunchPicture::PrepareDraw(bool gles, const std::filesystem::path& programCache) {
    return CopyProgram(gles, programCache).has_value();
}

std::vector<uint8_t> LaunchPicture::TopDownRgba() const {
    std::vector<uint8_t> out(pixels_.size());
    const size_t row = static_cast<size_t>(size_.x) * 4;
    for (int y = 0; y < size_.y; ++y) {
        const uint8_t* from = pixels_.data() + static_cast<size_t>(size_.y - 1 - y) * row;
        uint8_t* to = out.data() + static_cast<size_t>(y) * row;
        for (size_t x = 0; x < row; x += 4) {
            to[x + 0] = from[x + (bgra_ ? 2 : 0)];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + (bgra_ ? 0 : 2)];
            to[x + 3] = from[x + 3];
        }
    }
    return out;
}

}  // namespace platform
