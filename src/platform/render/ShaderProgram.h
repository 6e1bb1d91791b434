#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/GlObject.h"

namespace platform {

// A linked vertex + fragment program. Sources are written in the subset GLSL 3.30 and
// GLSL ES 3.00 share; the version line is prepended here.
class ShaderProgram {
public:
    // Logs the compiler's message and returns none on failure. With a cache folder (the data
    // folder's "cache") the linked program is kept there as the driver's binary, keyed by the
    // sources and the driver, and loaded from it on the next start: the driver's GLSL
    // compiler then never starts, which on a software renderer keeps megabytes of compiler
    // state out of memory. A binary the driver refuses is compiled again and replaced.
    static std::optional<ShaderProgram> Build(std::string_view name, std::string_view vertex,
                                              std::string_view fragment, bool gles,
                                              const std::filesystem::path& cacheFolder = {});

    // Lets the driver free its compiler's state once the programs are built: Mesa keeps
    // megabytes of built-in functions alive for the context's life otherwise. A later
    // compile brings them back. Does nothing where the context offers no release.
    static void ReleaseCompiler();

    // True when Build loaded the program from the cache.
    bool FromCache() const { return fromCache_; }
    void Use() const;
    // -1 (ignored by GL) when the uniform is absent or optimised away.
    int Uniform(const char* name) const;
    unsigned int Id() const { return program_.Id(); }

private:
    explicit ShaderProgram(GlProgram program, bool fromCache = false)
        : program_(std::move(program)), fromCache_(fromCache) {}
    GlProgram program_;
    bool fromCache_ = false;
};

}  // namespace platform
