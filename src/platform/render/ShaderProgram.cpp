/*
 * Turns GLSL bodies into a linked program and keeps the driver's binary of it on disk, so that
 * later starts can skip the compile. Build hashes the sources and the driver's strings into a key
 * and offers the file named after that key to LoadBinary; failing that it compiles, links and
 * passes the result to SaveBinary. A missing, mismatched or refused cache file, or a failed write,
 * costs no more than a compile, while a compile or link error makes Build return none. The GL
 * calls need a current context.
 */
#include "platform/render/ShaderProgram.h"

#include "platform/render/GlApi.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/OwnFile.h"

namespace platform {
namespace {

// GLSL wants the version line before any other code, so it cannot stand in the shared bodies. ES
// fragment shaders have no default float precision and would not compile without the precision
// line.
std::string Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

// The driver's message is cut to what fits in 2048 bytes with its terminator.
std::optional<GlShader> Compile(std::string_view name, GLenum stage, std::string_view body,
                                bool gles) {
    const std::string source = Prefix(gles) + std::string(body);
    GlShader shader(glCreateShader(stage));
    const char* text = source.c_str();
    // The null length array makes GL read up to the terminating zero. GL copies the text, so
    // source need not outlive this call.
    glShaderSource(shader.Id(), 1, &text, nullptr);
    glCompileShader(shader.Id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader.Id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("ShaderProgram: " + std::string(name) +
                   (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader failed: " + log.data());
        return std::nullopt;
    }
    return shader;
}

// The driver's binary formats; 0 where it keeps none (or GL has no program binaries).
GLint BinaryFormats() {
    // An unknown query leaves this at 0, which Build takes as no cache. The loop below empties the
    // whole error queue, errors raised before this call included.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // An old context does not know the query: nothing to cache then.
    while (glGetError() != GL_NO_ERROR) {
    }
    return formats;
}

// glGetString gives null on an error, and a std::string must not be built from null.
std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

// Eight bytes with no terminator, so it is compared and written by sizeof, not as a C string.
constexpr char kBinaryMagic[8] = {'M', 'A', 'P', 'R', 'O', 'G', 'B', 'N'};

constexpr uint64_t kFnvBasis = 14695981039346656037ull;

// Passing a result back in as hash continues it over more bytes. The unsigned cast matters where
// char is signed: bytes from 0x80 up would otherwise be sign-extended and change the upper bits.
uint64_t Fnv1a(uint64_t hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    }
    return hash;
}

// A hash of everything a program's binary depends on: its name, sources and the driver.
uint64_t CacheKey(std::string_view name, std::string_view vertex, std::string_view fragment,
                  bool gles) {
    uint64_t hash = kFnvBasis;
    const auto add = [&hash](std::string_view text) {
        // Each text ends in a byte no text holds, so moving text from one to the next shows.
        constexpr char kEnd = static_cast<char>(0xff);
        // "ab" then "c" feeds ab, 0xff, c, 0xff, while "a" then "bc" feeds a, 0xff, bc, 0xff;
        // without the end byte both would feed abc.
        hash = Fnv1a(Fnv1a(hash, text.data(), text.size()), &kEnd, 1);
    };
    add(Prefix(gles));
    add(vertex);
    add(fragment);
    // A binary is good only for the driver that made it, so a change in these strings leads to
    // another file name.
    add(GlText(GL_VENDOR));
    add(GlText(GL_RENDERER));
    add(GlText(GL_VERSION));
    add(name);
    return hash;
}

std::filesystem::path CacheFile(const std::filesystem::path& folder, std::string_view name,
                                uint64_t key) {
    // Sixteen hex digits and the terminator: key 255 for "quad" gives
    // program-quad-00000000000000ff.bin. SaveBinary relies on the last dash standing before the
    // digits.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return folder / ("program-" + std::string(name) + "-" + hex + ".bin");
}

// A header (magic, the key of what made it, a checksum of the binary), the binary's format,
// then its bytes. The key and the checksum are checked before the driver sees the bytes: a
// driver may accept another program's binary and draw nothing. None when the file is missing,
// does not match, or the driver refuses it.
std::optional<GlProgram> LoadBinary(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    // Normal on a first start, so nothing is logged.
    if (!in) {
        return std::nullopt;
    }
    const auto mismatch = [&file](const char* why) {
        Log::Warning("ShaderProgram: the cached binary " + file.string() + " " + why +
                     "; compiling again");
        return std::nullopt;
    };
    char magic[sizeof kBinaryMagic] = {};
    uint64_t storedKey = 0;
    uint64_t checksum = 0;
    uint32_t format = 0;
    // Reads the fields in the order SaveBinary writes them; a file that ends within the header
    // fails one of the reads.
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kBinaryMagic, sizeof magic) != 0 ||
        !in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey) ||
        !in.read(reinterpret_cast<char*>(&checksum), sizeof checksum) ||
        !in.read(reinterpret_cast<char*>(&format), sizeof format)) {
        return mismatch("is not one of ours");
    }
    // The key is in the file name too; this catches a file that was renamed or copied.
    if (storedKey != key) {
        return mismatch("was made for another program");
    }
    // The rest of the file is the binary. Its length is not stored, so lost or added bytes show in
    // the checksum.
    const std::vector<char> blob(std::istreambuf_iterator<char>(in), {});
    if (blob.empty() || Fnv1a(kFnvBasis, blob.data(), blob.size()) != checksum) {
        return mismatch("does not match its checksum");
    }
    GlProgram program = GlProgram::Create();
    glProgramBinary(program.Id(), format, blob.data(), static_cast<GLsizei>(blob.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    // A refused format raises a GL error. Left in the queue, it would make SaveBinary's own check
    // fail after the recompile, and the file would not be replaced.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok != GL_TRUE) {
        return mismatch("is refused by the driver");
    }
    return program;
}

void SaveBinary(const GlProgram& program, const std::filesystem::path& file, uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program.Id(), GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    std::vector<char> blob(static_cast<size_t>(length));
    GLenum format = 0;
    // length goes in as the buffer's size and comes back as the bytes written, so the code below
    // uses it instead of blob.size().
    glGetProgramBinary(program.Id(), length, &length, &format, blob.data());
    if (glGetError() != GL_NO_ERROR || length <= 0) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Binaries of older sources or drivers are of no further use.
    const std::string stem =
        file.filename().string().substr(0, file.filename().string().rfind('-') + 1);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        // For program-quad-00000000000000ff.bin the stem is program-quad-, and rfind from position
        // 0 matches it only at the start of a name, so program-toon- files stay.
        if (entry.path().filename().string().rfind(stem, 0) == 0 && entry.path() != file) {
            std::filesystem::remove(entry.path(), error);
        }
    }
    const auto stored = static_cast<uint32_t>(format);
    const uint64_t checksum = Fnv1a(kFnvBasis, blob.data(), static_cast<size_t>(length));
    // The view points at the variable itself, so key, checksum and stored must live until the
    // write is done.
    const auto bytes = [](const auto& value) {
        return std::string_view(reinterpret_cast<const char*>(&value), sizeof value);
    };
    if (!OwnFile::WriteWhole(
            file, {std::string_view(kBinaryMagic, sizeof kBinaryMagic), bytes(key), bytes(checksum),
                   bytes(stored), std::string_view(blob.data(), static_cast<size_t>(length))})) {
        Log::Warning("ShaderProgram: cannot write the cache " + file.string());
    }
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertex,
                                                  std::string_view fragment, bool gles,
                                                  const std::filesystem::path& cacheFolder) {
    // Says that the cache is in use, not that a binary was found. With no folder the driver is not
    // even asked.
    const bool cached = !cacheFolder.empty() && BinaryFormats() > 0;
    std::filesystem::path file;
    uint64_t key = 0;
    if (cached) {
        key = CacheKey(name, vertex, fragment, gles);
        file = CacheFile(cacheFolder, name, key);
        if (std::optional<GlProgram> program = LoadBinary(file, key)) {
            return ShaderProgram(std::move(*program), true);
        }
    }
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    std::optional<GlShader> vs = Compile(name, GL_VERTEX_SHADER, vertex, gles);
    std::optional<GlShader> fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles);
    if (!vs || !fs) {
        return std::nullopt;
    }
    GlProgram program = GlProgram::Create();
    glAttachShader(program.Id(), vs->Id());
    glAttachShader(program.Id(), fs->Id());
    if (cached) {
        // Has to come before the link, which is when the hint takes effect.
        glProgramParameteri(program.Id(), GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glLinkProgram(program.Id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    // GL keeps a deleted shader alive while it is attached to a program; detaching lets it be
    // freed.
    glDetachShader(program.Id(), vs->Id());
    glDetachShader(program.Id(), fs->Id());
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program.Id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("ShaderProgram: " + std::string(name) + " link failed: " + log.data());
        return std::nullopt;
    }
    if (cached) {
        SaveBinary(program, file, key);
    }
    return ShaderProgram(std::move(program));
}

void ShaderProgram::ReleaseCompiler() {
#ifndef __EMSCRIPTEN__
    // Core in GL 4.1 and GL ES 2; before that only with ARB_ES2_compatibility.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 &&
        !epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) {
        // epoxy reports 4.1 as 41. It aborts on an entry point the context lacks, so the release,
        // a mere hint, is skipped instead.
        return;
    }
#endif
    glReleaseShaderCompiler();
}

void ShaderProgram::Use() const {
    glUseProgram(program_.Id());
}

// A location stays the same until the program is linked again, so callers can look it up once and
// keep it.
int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_.Id(), name);
}

}  // namespace platform
