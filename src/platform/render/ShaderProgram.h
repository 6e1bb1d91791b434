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

    // Lets the driver drop its compiler's state (GLSL's built-in functions, megabytes on a
    // software renderer, kept for the context's life once anything compiled); a later Build
    // brings it back. For when the programs the run needs are built.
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
