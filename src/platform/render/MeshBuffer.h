#pragma once

#include <cstddef>

#include "platform/render/GlObject.h"
#include "platform/render/Mesh.h"

namespace platform {

// A mesh uploaded to the GPU: positions, normals and outline normals with 32-bit indices.
class MeshBuffer {
public:
    explicit MeshBuffer(const Mesh& mesh);

    void Bind() const;
    // Points the instance attributes of this mesh's vertex array at MeshInstance records
    // starting at offset bytes of buffer. Call after Bind.
    void BindInstances(unsigned int buffer, size_t offset) const;
    int IndexCount() const { return indexCount_; }
    const MeshBounds& Bounds() const { return bounds_; }

private:
    GlVertexArray vao_;
    GlBuffer vertices_;
    GlBuffer indices_;
    int indexCount_ = 0;
    MeshBounds bounds_;
};

}  // namespace platform
