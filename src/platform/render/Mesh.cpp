/*
 * Builds triangle meshes on the CPU and derives what the outline and bounds need from them.
 * Vertices and triangles are appended first; ComputeOutlineNormals then has to run after the last
 * vertex, because it gathers the normals of all vertices at a position before it writes a result.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform {
namespace {

// Positions from different faces of one generator differ by rounding only.
std::tuple<int64_t, int64_t, int64_t> PositionKey(const glm::vec3& p) {
    // Rounding to steps of 0.0001 units lets nearly equal positions share one exact map key.
    constexpr float kGrid = 1e4f;
    return {std::llround(p.x * kGrid), std::llround(p.y * kGrid), std::llround(p.z * kGrid)};
}

}  // namespace

uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    // The outline normal starts as the shading normal until ComputeOutlineNormals replaces it.
    vertices.push_back({position, normal, normal});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void Mesh::ComputeOutlineNormals() {
    struct Corner {
        glm::vec3 sum{0.0f};
        std::vector<glm::vec3> normals;
    };
    std::map<std::tuple<int64_t, int64_t, int64_t>, Corner> corners;
    for (const MeshVertex& v : vertices) {
        Corner& corner = corners[PositionKey(v.position)];
        corner.sum += v.normal;
        corner.normals.push_back(v.normal);
    }
    for (MeshVertex& v : vertices) {
        const Corner& corner = corners[PositionKey(v.position)];
        const float length = glm::length(corner.sum);
        // Opposite normals can cancel to a sum near zero, which has no direction, so the vertex
        // then keeps its own normal.
        const glm::vec3 direction = length > 1e-6f ? corner.sum / length : v.normal;
        // Long enough that every face meeting here moves out by the full width.
        float nearest = 1.0f;
        for (const glm::vec3& n : corner.normals) {
            nearest = std::min(nearest, glm::dot(direction, n));
        }
        // At a cube corner the direction is (1, 1, 1) / 1.732 and its dot with each face normal is
        // 0.577, so the result is (1, 1, 1), one full unit along each face. The lower limit of 1/3
        // caps the length at 3 and also handles zero or negative dots.
        v.outlineNormal = direction / std::max(nearest, 1.0f / kMaxOutlineStretch);
    }
}

MeshBounds Mesh::Bounds() const {
    // An empty mesh gives a zero box at the origin. Otherwise the box starts at a real vertex, so
    // the origin is not included by accident.
    if (vertices.empty()) {
        return {};
    }
    MeshBounds bounds{vertices.front().position, vertices.front().position};
    for (const MeshVertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
    return bounds;
}

}  // namespace platform
