#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Direction the outline hull pushes this vertex: the mean of the normals of every vertex
    // at this position, so the hull stays closed where hard edges split the shading, and
    // lengthened (up to kMaxOutlineStretch) so each face there moves out by the full width.
    glm::vec3 outlineNormal{0.0f, 1.0f, 0.0f};
};

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// CPU-side triangle mesh. Triangles are wound so that (b - a) x (c - a) points out of the
// surface; the renderer accounts for the left-handed world when it culls.
class Mesh {
public:
    static constexpr float kMaxOutlineStretch = 3.0f;

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Fills outlineNormal of every vertex from the normals of all vertices sharing its
    // position.
    void ComputeOutlineNormals();
    MeshBounds Bounds() const;
    size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace platform
