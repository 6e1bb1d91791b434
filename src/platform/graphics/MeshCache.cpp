/*
 * Makes each mesh once per set of parameters and hands out the shared copy, together with ladders
 * of coarser versions for drawing at small sizes. Each step carries the largest scale, in pixels
 * per unit, at which its outline stays within the allowed error, and a smallest scale below which
 * its triangles become too small. The steps take their meshes from the same cache as direct
 * requests, so a coarse sphere and an equal one asked for by name are one mesh.
 */
#include "platform/graphics/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/graphics/MeshStep.h"

#include "platform/render/MeshFactory.h"

namespace platform {
namespace {

MeshCache::Key KeyOf(char kind, float a, float b = 0, float c = 0, float d = 0, float e = 0) {
    // Sizes are rounded to ten-thousandths, so 0.25 becomes 2500 and float noise does not make a
    // second mesh. Sizes that round alike share whichever mesh was made first.
    const auto q = [](float x) { return static_cast<int64_t>(std::llround(x * 10000.0)); };
    return {kind, {q(a), q(b), q(c), q(d), q(e)}};
}

// How far off the true silhouette a coarse step may be, in pixels.
constexpr float kMaxErrorPixels = 0.5f;
constexpr int kFewestSegments = 6;

// Pixels per unit up to which a round outline of this radius, cut into facets of this
// angle, stays within the allowed error.
float MaxPixelsPerUnit(float radius, float facetAngle) {
    // The middle of a flat facet lies this far inside the true curve. For radius 1 and 12 segments
    // the angle is 30 degrees, the gap 1 - cos 15 = 0.034, and half a pixel allows up to 14.7
    // pixels per unit. A zero radius has no gap and so no practical limit.
    const float sag = radius * (1.0f - std::cos(facetAngle * 0.5f));
    return sag > 0.0f ? kMaxErrorPixels / sag : 1e30f;
}

// The angle a quad facet spans corner to corner: its centre sinks furthest.
float Diagonal(float around, float along) {
    return std::sqrt(around * around + along * along);
}

// Segment counts below the given one, by steps of two, down to the fewest.
std::vector<int> FewerSegments(int segments) {
    std::vector<int> out;
    // From 12 this gives 10, 8, 6, finest first; from 7 it gives nothing.
    for (int n = segments - 2; n >= kFewestSegments; n -= 2) {
        out.push_back(n);
    }
    return out;
}

// The coarser steps of a shape whose only round outline is one ring of this radius.
template <class Build>
std::vector<MeshStep> RingSteps(float r, int segments, Build build) {
    std::vector<MeshStep> out;
    for (int n : FewerSegments(segments)) {
        out.push_back({build(n), MaxPixelsPerUnit(std::abs(r),
                                                  glm::two_pi<float>() / static_cast<float>(n))});
    }
    return out;
}

}  // namespace

template <class Make>
MeshRef MeshCache::Get(const Key& key, Make make) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) {
        return it->second;
    }
    auto mesh = std::make_shared<Mesh>(make());
    // Done before the mesh enters the cache, so each user finds the outline normals ready.
    mesh->ComputeOutlineNormals();
    MeshRef ref = mesh;
    meshes_.emplace(key, ref);
    return ref;
}

template <class Make>
std::vector<MeshStep> MeshCache::Steps(const Key& key, Make make) {
    auto it = steps_.find(key);
    if (it == steps_.end()) {
        std::vector<MeshStep> steps = make();
        for (MeshStep& step : steps) {
            // Filled in here for all shapes alike; the builders supply only the mesh and its upper
            // limit.
            step.minPixelsPerUnit = MinPixelsPerUnitOf(step.mesh);
        }
        it = steps_.emplace(key, std::make_shared<const std::vector<MeshStep>>(std::move(steps)))
                 .first;
    }
    // The caller gets its own copy of the list, while the meshes in it stay shared.
    return *it->second;
}

size_t MeshCache::Bytes() const {
    // Counts vertex and index data of the cached shapes only, not the containers or the step
    // lists.
    size_t bytes = 0;
    for (const auto& [key, mesh] : meshes_) {
        bytes +=
            mesh->vertices.size() * sizeof(MeshVertex) + mesh->indices.size() * sizeof(uint32_t);
    }
    return bytes;
}

float MeshCache::MinPixelsPerUnit(const Mesh& mesh) {
    double area = 0.0;
    // The bound skips an incomplete last triangle and also holds for an empty index list.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += 0.5 * static_cast<double>(glm::length(glm::cross(b - a, c - a)));
    }
    if (area <= 0.0) {
        return 0.0f;
    }
    const auto triangles = static_cast<double>(mesh.TriangleCount());
    // Solves for the scale at which half the mean triangle's area covers kMinTrianglePixels. A
    // unit box has area 6 in 12 triangles, a mean of 0.5, so the result is 2 *
    // sqrt(kMinTrianglePixels). A mesh without area returned 0 above, which sets no lower limit.
    return static_cast<float>(std::sqrt(2.0 * triangles * kMinTrianglePixels / area));
}

float MeshCache::MinPixelsPerUnitOf(const MeshRef& mesh) {
    if (!mesh) {
        return 0.0f;
    }
    auto it = minPixels_.find(mesh.get());
    if (it == minPixels_.end()) {
        // The mesh is held beside its figure so that its address, the key, cannot pass to another
        // mesh.
        it = minPixels_.emplace(mesh.get(), std::pair{mesh, MinPixelsPerUnit(*mesh)}).first;
    }
    return it->second.second;
}

MeshRef MeshCache::Box(glm::vec3 s) {
    return Get(KeyOf('b', s.x, s.y, s.z), [&] { return MeshFactory::Box(s); });
}

MeshRef MeshCache::RoundedBox(glm::vec3 s, float r, int segments) {
    return Get(KeyOf('r', s.x, s.y, s.z, r, static_cast<float>(segments)),
               [&] { return MeshFactory::RoundedBox(s, r, segments); });
}

MeshRef MeshCache::Sphere(float r, int segments, int rings) {
    return Get(KeyOf('s', r, static_cast<float>(segments), static_cast<float>(rings)),
               [&] { return MeshFactory::Sphere(r, segments, rings); });
}

MeshRef MeshCache::Capsule(float r, float h, int segments, int capRings) {
    return Get(KeyOf('c', r, h, static_cast<float>(segments), static_cast<float>(capRings)),
               [&] { return MeshFactory::Capsule(r, h, segments, capRings); });
}

MeshRef MeshCache::Cylinder(float r, float h, int segments) {
    return Get(KeyOf('y', r, h, static_cast<float>(segments)),
               [&] { return MeshFactory::Cylinder(r, h, segments); });
}

MeshRef MeshCache::Cone(float r, float h, int segments) {
    return Get(KeyOf('o', r, h, static_cast<float>(segments)),
               [&] { return MeshFactory::Cone(r, h, segments); });
}

MeshRef MeshCache::Plane(glm::vec2 s) {
    return Get(KeyOf('p', s.x, s.y), [&] { return MeshFactory::Plane(s); });
}

std::vector<MeshStep> MeshCache::CoarserRoundedBoxes(glm::vec3 s, float r, int segments) {
    return Steps(KeyOf('R', s.x, s.y, s.z, r, static_cast<float>(segments)), [&] {
        std::vector<MeshStep> out;
        // A rounding cannot exceed half the shortest side: 0.3 on a side of 0.4 counts as 0.2. The
        // clamped value serves the error limits only; the mesh request below passes r unchanged.
        const float radius = std::min(std::max(r, 0.0f), 0.5f * std::min({s.x, s.y, s.z}));
        // One bevel of 45 degrees, then a plain box, whose edges stand (sqrt 2 - 1) radius off
        // the rounding.
        if (segments > 1) {
            out.push_back(
                {RoundedBox(s, r, 1), MaxPixelsPerUnit(radius, glm::quarter_pi<float>())});
        }
        if (radius > 0.0f) {
            // For radius 0.2 the corner stands 0.083 off, which allows 6 pixels per unit, against
            // about 33 for the single bevel before it. A box without rounding gets no plain-box
            // step, as it would gain nothing.
            out.push_back({Box(s), kMaxErrorPixels / ((glm::root_two<float>() - 1.0f) * radius)});
        }
        return out;
    });
}

std::vector<MeshStep> MeshCache::CoarserSpheres(float r, int segments, int rings) {
    return Steps(KeyOf('S', r, static_cast<float>(segments), static_cast<float>(rings)), [&] {
        std::vector<MeshStep> out;
        for (int n : FewerSegments(segments)) {
            // Rings keep the facets about square, never more than the finer mesh had.
            const int fewerRings = std::min(rings, std::max(3, n / 2 + 1));
            // A sphere's facets bend both ways, so the diagonal decides. With 12 segments and 7
            // rings it spans about 39.5 degrees and a unit sphere is good up to 8.5 pixels per
            // unit, where the ring alone would suggest 14.7.
            const float facet = Diagonal(glm::two_pi<float>() / static_cast<float>(n),
                                         glm::pi<float>() / static_cast<float>(fewerRings));
            out.push_back({Sphere(r, n, fewerRings), MaxPixelsPerUnit(std::abs(r), facet)});
        }
        return out;
    });
}

std::vector<MeshStep> MeshCache::CoarserCapsules(float r, float h, int segments, int capRings) {
    return Steps(KeyOf('C', r, h, static_cast<float>(segments), static_cast<float>(capRings)), [&] {
        std::vector<MeshStep> out;
        for (int n : FewerSegments(segments)) {
            // Cap rings divide a quarter turn, so n / 4 of them match the angle around: 12
            // segments take 3 rings of 30 degrees. The straight wall adds no error, which is why
            // the height plays no part in the limit.
            const int fewerRings = std::min(capRings, std::max(1, n / 4));
            const float facet = Diagonal(glm::two_pi<float>() / static_cast<float>(n),
                                         glm::half_pi<float>() / static_cast<float>(fewerRings));
            out.push_back({Capsule(r, h, n, fewerRings), MaxPixelsPerUnit(std::abs(r), facet)});
        }
        return out;
    });
}

std::vector<MeshStep> MeshCache::CoarserCylinders(float r, float h, int segments) {
    return Steps(KeyOf('Y', r, h, static_cast<float>(segments)),
                 [&] { return RingSteps(r, segments, [&](int n) { return Cylinder(r, h, n); }); });
}

std::vector<MeshStep> MeshCache::CoarserCones(float r, float h, int segments) {
    return Steps(KeyOf('O', r, h, static_cast<float>(segments)),
                 [&] { return RingSteps(r, segments, [&](int n) { return Cone(r, h, n); }); });
}

}  // namespace platform
