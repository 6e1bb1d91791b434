#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/GlObject.h"

namespace platform {

// A linked vertex + fragment program. Sources are written in the subset GLSL 3.30 and
// GLSL ES 3.00 share; the version line is prepended here.
class ShaderProgram {
public:
    // Logs the compiler's message and returns none on failure.
    static std::optional<ShaderProgram> Build(std::string_view name, std::string_view vertex,
                                              std::string_view fragment, bool gles);

    void Use() const;
    // -1 (ignored by GL) when the uniform is absent or optimised away.
    int Uniform(const char* name) const;
    unsigned int Id() const { return program_.Id(); }

private:
    explicit ShaderProgram(GlProgram program) : program_(std::move(program)) {}
    GlProgram program_;
};

}  // namespace platform
