#pragma once

#include <utility>

namespace platform {

enum class GlObjectKind {
    Buffer,
    VertexArray,
    Texture,
    Framebuffer,
    Renderbuffer,
    Program,
    Shader
};

// Owns one GL object name; deletes it when destroyed. Needs a current context for
// Create and destruction. Kept free of GL headers so game-facing headers stay GL-free.
template <GlObjectKind Kind>
class GlObject {
public:
    GlObject() = default;
    // For programs and shaders, the name comes from glCreateProgram / glCreateShader.
    explicit GlObject(unsigned int id) : id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    // A fresh name (buffers, arrays, textures, framebuffers, renderbuffers).
    static GlObject Create();

    unsigned int Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset();

private:
    unsigned int id_ = 0;
};

using GlBuffer = GlObject<GlObjectKind::Buffer>;
using GlVertexArray = GlObject<GlObjectKind::VertexArray>;
using GlTexture = GlObject<GlObjectKind::Texture>;
using GlFramebuffer = GlObject<GlObjectKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlObjectKind::Renderbuffer>;
using GlProgram = GlObject<GlObjectKind::Program>;
using GlShader = GlObject<GlObjectKind::Shader>;

}  // namespace platform
