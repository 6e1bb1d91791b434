/*
 * Puts one mesh on the GPU and wires a vertex array so that a single instanced draw can read both
 * the mesh and its per-instance records. The constructor uploads vertices and indices once and
 * records the per-vertex layout; the instance attributes are switched on there but get no source
 * yet. A draw therefore needs Bind, then BindInstances, which aims those attributes at the
 * records, before the draw call itself.
 */
#include "platform/render/MeshBuffer.h"

#include "platform/render/GlApi.h"

#include <cstddef>

#include "platform/render/MeshInstance.h"

namespace platform {
namespace {

constexpr GLuint kFirstInstanceAttribute = 3;
// A MeshInstance is ten vec4s (four model columns, three normal columns, three more), so this is 3
// + 10 - 1 = 12. A field added to the struct moves it by itself, but the shader's locations must
// follow.
constexpr GLuint kLastInstanceAttribute = 3 + sizeof(MeshInstance) / sizeof(glm::vec4) - 1;
static_assert(kLastInstanceAttribute < 16, "GL ES 3.0 guarantees 16 attributes");

}  // namespace

MeshBuffer::MeshBuffer(const Mesh& mesh)
    : vao_(GlVertexArray::Create()),
      vertices_(GlBuffer::Create()),
      indices_(GlBuffer::Create()),
      indexCount_(static_cast<int>(mesh.indices.size())),
      bounds_(mesh.Bounds()) {
    glBindVertexArray(vao_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so it has to be made while the array is bound; Bind
    // alone then brings the indices back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, offsetof(MeshVertex, position));
    attribute(1, offsetof(MeshVertex, normal));
    attribute(2, offsetof(MeshVertex, outlineNormal));
    for (GLuint location = kFirstInstanceAttribute; location <= kLastInstanceAttribute;
         ++location) {
        glEnableVertexAttribArray(location);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

void MeshBuffer::BindInstances(unsigned int buffer, size_t offset) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Every instance attribute is a vec4: model columns, normal matrix columns, colours.
    for (GLuint location = kFirstInstanceAttribute; location <= kLastInstanceAttribute;
         ++location) {
        // With offset 320, location 7 (the first normal matrix column) reads from 320 + 4 * 16 =
        // 384, and the stride then steps a whole record per instance.
        const size_t at = offset + (location - kFirstInstanceAttribute) * sizeof(glm::vec4);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(at));
    }
}

void MeshBuffer::Bind() const {
    glBindVertexArray(vao_.Id());
}

}  // namespace platform
