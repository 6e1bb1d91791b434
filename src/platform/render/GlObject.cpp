/*
 * Picks the GL create and delete calls for each object kind at compile time, so one template can
 * own them all, with id 0 meaning empty.
 */
#include "platform/render/GlObject.h"

#include "platform/render/GlApi.h"

namespace platform {

template <GlObjectKind Kind>
GlObject<Kind> GlObject<Kind>::Create() {
    // A Shader matches no branch, as glCreateShader needs a stage: id stays 0 and the result is
    // empty. Wrap a shader's name with the constructor instead.
    GLuint id = 0;
    if constexpr (Kind == GlObjectKind::Buffer) {
        glGenBuffers(1, &id);
    } else if constexpr (Kind == GlObjectKind::VertexArray) {
        glGenVertexArrays(1, &id);
    } else if constexpr (Kind == GlObjectKind::Texture) {
        glGenTextures(1, &id);
    } else if constexpr (Kind == GlObjectKind::Framebuffer) {
        glGenFramebuffers(1, &id);
    } else if constexpr (Kind == GlObjectKind::Renderbuffer) {
        glGenRenderbuffers(1, &id);
    } else if constexpr (Kind == GlObjectKind::Program) {
        id = glCreateProgram();
    }
    return GlObject(id);
}

template <GlObjectKind Kind>
void GlObject<Kind>::Reset() {
    if (id_ == 0) {
        return;
    }
    if constexpr (Kind == GlObjectKind::Buffer) {
        glDeleteBuffers(1, &id_);
    } else if constexpr (Kind == GlObjectKind::VertexArray) {
        glDeleteVertexArrays(1, &id_);
    } else if constexpr (Kind == GlObjectKind::Texture) {
        glDeleteTextures(1, &id_);
    } else if constexpr (Kind == GlObjectKind::Framebuffer) {
        glDeleteFramebuffers(1, &id_);
    } else if constexpr (Kind == GlObjectKind::Renderbuffer) {
        glDeleteRenderbuffers(1, &id_);
    } else if constexpr (Kind == GlObjectKind::Program) {
        glDeleteProgram(id_);
    } else if constexpr (Kind == GlObjectKind::Shader) {
        glDeleteShader(id_);
    }
    // Makes a second Reset, such as the destructor's, do nothing; GL may by then have given the
    // same name to another object.
    id_ = 0;
}

// The bodies above are visible only here, so other files link against these instantiations; a new
// kind needs its own line.
template class GlObject<GlObjectKind::Buffer>;
template class GlObject<GlObjectKind::VertexArray>;
template class GlObject<GlObjectKind::Texture>;
template class GlObject<GlObjectKind::Framebuffer>;
template class GlObject<GlObjectKind::Renderbuffer>;
template class GlObject<GlObjectKind::Program>;
template class GlObject<GlObjectKind::Shader>;

}  // namespace platform
