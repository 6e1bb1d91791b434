/*
 * Sends a batch's quads to the GPU and draws them with one indexed call per run. Vertices are
 * replaced on every upload, while the index buffer holds a fixed pattern that depends only on the
 * quad count, so it is rebuilt only when a batch outgrows it. Draw reads whatever Upload last
 * stored, so Upload must come first, with the same batch.
 */
#include "platform/render/QuadStream.h"

#include "platform/render/GlApi.h"

#include <cstddef>
#include <vector>

namespace platform {

QuadStream::QuadStream()
    : vao_(GlVertexArray::Create()), vertices_(GlBuffer::Create()), indices_(GlBuffer::Create()) {
    glBindVertexArray(vao_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    // Recorded in the vertex array, which is why EnsureIndices can bind only the array and still
    // reach this buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Id());
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(QuadVertex, position));
    attribute(1, 2, offsetof(QuadVertex, uv));
    attribute(2, 4, offsetof(QuadVertex, colour));
    attribute(3, 4, offsetof(QuadVertex, shape));
    attribute(4, 4, offsetof(QuadVertex, params));
    attribute(5, 4, offsetof(QuadVertex, outline));
    glBindVertexArray(0);
}

// Makes the index buffer cover at least this many quads. It never shrinks, so indexedQuads_ is the
// largest capacity reached so far.
void QuadStream::EnsureIndices(uint32_t quads) {
    if (quads <= indexedQuads_) {
        return;
    }
    // Grows in powers of two so this allocates only while the busiest frame grows.
    uint32_t capacity = indexedQuads_ > 0 ? indexedQuads_ : 256;
    // Starting from 256, a batch of 600 quads goes through 512 to 1024.
    while (capacity < quads) {
        capacity *= 2;
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(capacity) * 6);
    for (uint32_t q = 0; q < capacity; ++q) {
        const uint32_t v = q * 4;
        // The four corners run round the quad, and both triangles share the diagonal from v to v +
        // 2. Quad 1 gives 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {v, v + 1, v + 2, v, v + 2, v + 3}) {
            indices.push_back(i);
        }
    }
    glBindVertexArray(vao_.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    indexedQuads_ = capacity;
}

void QuadStream::Upload(const QuadBatch& batch) {
    if (batch.QuadCount() == 0) {
        return;
    }
    EnsureIndices(batch.QuadCount());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Id());
    // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting for
    // draws that still read the old vertices.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(QuadVertex)),
                 batch.Vertices().data(), GL_STREAM_DRAW);
}

int QuadStream::Draw(const QuadBatch& batch, unsigned int fallbackTexture) {
    if (batch.QuadCount() == 0) {
        return 0;
    }
    glBindVertexArray(vao_.Id());
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const QuadBatch::Run& run : batch.Runs()) {
        // Runs of only solid, disc or text quads carry texture 0, so the fallback keeps a real
        // texture on the unit.
        glBindTexture(GL_TEXTURE_2D, run.texture != 0 ? run.texture : fallbackTexture);
        // The last argument is a byte offset into the index buffer, at six 4-byte indices per
        // quad: a run starting at quad 10 begins at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(run.firstQuad) * 6 * 4));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace platform
