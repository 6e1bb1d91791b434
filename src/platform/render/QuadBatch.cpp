/*
 * Expands quads into four vertices each and groups neighbours into runs that can share one bound
 * picture. Vertices and runs are appended together, so the runs cover the vertex list without
 * gaps, in the order the quads were added.
 */
#include "platform/render/QuadBatch.h"

#include <glm/geometric.hpp>

namespace platform {

void QuadBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void QuadBatch::Add(const glm::vec3& centre, const glm::vec3& halfX, const glm::vec3& halfY,
                    const QuadStyle& style) {
    const unsigned int texture = style.mode == QuadMode::Texture ? style.texture : 0;
    if (runs_.empty() ||
        (texture != 0 && runs_.back().texture != 0 && runs_.back().texture != texture)) {
        // QuadCount is read before the four vertices are appended, so it is the index of this
        // quad. Picture A, text, then picture B gives a run of two quads with A and a run of one
        // with B.
        runs_.push_back({texture, QuadCount(), 0});
    } else if (texture != 0) {
        // A run opened by untextured quads takes the first picture that joins it.
        runs_.back().texture = texture;
    }
    ++runs_.back().quadCount;
    const glm::vec2 half(glm::length(halfX), glm::length(halfY));
    const glm::vec4 params(style.cornerRadius, static_cast<float>(style.mode), style.outlineEdge,
                           style.softness);
    constexpr glm::vec2 kCorners[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const glm::vec2& c : kCorners) {
        QuadVertex& v = vertices_.emplace_back();
        v.position = centre + halfX * c.x + halfY * c.y;
        v.uv = {c.x < 0 ? style.uvMin.x : style.uvMax.x, c.y > 0 ? style.uvMin.y : style.uvMax.y};
        v.colour = style.colour;
        v.shape = {half.x * c.x, half.y * c.y, half.x, half.y};
        v.params = params;
        v.outline = style.outline;
    }
}

}  // namespace platform
