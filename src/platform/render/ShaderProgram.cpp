#include "platform/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

std::string Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

std::optional<GlShader> Compile(std::string_view name, GLenum stage, std::string_view body,
                                bool gles) {
    const std::string source = Prefix(gles) + std::string(body);
    GlShader shader(glCreateShader(stage));
    const char* text = source.c_str();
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

}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertex,
                                                  std::string_view fragment, bool gles) {
    std::optional<GlShader> vs = Compile(name, GL_VERTEX_SHADER, vertex, gles);
    std::optional<GlShader> fs = Compile(name, GL_FRAGMENT_SHADER, fragment, gles);
    if (!vs || !fs) {
        return std::nullopt;
    }
    GlProgram program = GlProgram::Create();
    glAttachShader(program.Id(), vs->Id());
    glAttachShader(program.Id(), fs->Id());
    glLinkProgram(program.Id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    glDetachShader(program.Id(), vs->Id());
    glDetachShader(program.Id(), fs->Id());
    if (ok != GL_TRUE) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program.Id(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error("ShaderProgram: " + std::string(name) + " link failed: " + log.data());
        return std::nullopt;
    }
    return ShaderProgram(std::move(program));
}

void ShaderProgram::Use() const {
    glUseProgram(program_.Id());
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_.Id(), name);
}

}  // namespace platform
