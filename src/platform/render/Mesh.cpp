#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform {
namespace {

// Positions from different faces of one generator differ by rounding only.
std::tuple<int64_t, int64_t, int64_t> PositionKey(const glm::vec3& p) {
    constexpr float kGrid = 1e4f;
    return {std::llround(p.x * kGrid), std::llround(p.y * kGrid), std::llround(p.z * kGrid)};
}

}  // namespace

uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    vertices.push_back({position, normal, normal});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void Mesh::ComputeOutlineNormals() {
    std::map<std::tuple<int64_t, int64_t, int64_t>, glm::vec3> sums;
    for (const MeshVertex& v : vertices) {
        sums[PositionKey(v.position)] += v.normal;
    }
    for (MeshVertex& v : vertices) {
        const glm::vec3 sum = sums[PositionKey(v.position)];
        const float length = glm::length(sum);
        v.outlineNormal = length > 1e-6f ? sum / length : v.normal;
    }
}

MeshBounds Mesh::Bounds() const {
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
