#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace platform {

using MeshRef = std::shared_ptr<const Mesh>;
struct MeshStep;

// Generated meshes shared by every object that uses the same shape and size, so a hundred
// units of one look upload each part once.
class MeshCache {
public:
    // Tessellation is kept low by default: units are a few dozen pixels tall on a phone, and
    // a software renderer spends its frame on vertices. Toon shading hides the facets.
    MeshRef Box(glm::vec3 size);
    MeshRef RoundedBox(glm::vec3 size, float radius, int segments = 2);
    MeshRef Sphere(float radius, int segments = 14, int rings = 9);
    MeshRef Capsule(float radius, float height, int segments = 12, int capRings = 3);
    MeshRef Cylinder(float radius, float height, int segments = 12);
    MeshRef Cone(float radius, float height, int segments = 12);
    MeshRef Plane(glm::vec2 size);

    // Coarser stand-ins for the mesh the call of the same name with the same arguments
    // makes, finest first, for parts that are small on screen: a unit a dozen metres from
    // the battle camera needs about one triangle per pixel it covers.
    std::vector<MeshStep> CoarserRoundedBoxes(glm::vec3 size, float radius, int segments = 2);
    std::vector<MeshStep> CoarserSpheres(float radius, int segments = 14, int rings = 9);
    std::vector<MeshStep> CoarserCapsules(float radius, float height, int segments = 12,
                                          int capRings = 3);
    std::vector<MeshStep> CoarserCylinders(float radius, float height, int segments = 12);
    std::vector<MeshStep> CoarserCones(float radius, float height, int segments = 12);

    size_t Size() const { return meshes_.size(); }
    // Bytes of the vertices and indices the cache holds (CPU copies; the renderer keeps its
    // own of each uploaded mesh).
    size_t Bytes() const;

    // The fewest pixels the average triangle of a mesh in the window's view should cover:
    // smaller ones cost a software renderer (and a phone's tiler) as much as big ones and
    // show nothing more.
    static constexpr float kMinTrianglePixels = 9.0f;
    // Pixels per unit of the mesh's own space below which its average front-facing triangle
    // covers fewer than kMinTrianglePixels (a closed mesh shows about a quarter of its area,
    // on half of its triangles).
    static float MinPixelsPerUnit(const Mesh& mesh);
    // The same, worked out once per mesh.
    float MinPixelsPerUnitOf(const MeshRef& mesh);

    // A shape's kind and its arguments to a ten-thousandth: sizes that round alike share.
    struct Key {
        char kind;
        std::array<int64_t, 5> values;
        // Spelled out: the browser build's C++ library has no <=> for std::array.
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const {
            return std::tie(kind, values) < std::tie(other.kind, other.values);
        }
    };

private:
    template <class Make>
    MeshRef Get(const Key& key, Make make);
    template <class Make>
    std::vector<MeshStep> Steps(const Key& key, Make make);

    std::map<Key, MeshRef> meshes_;
    // The coarser steps of each shape asked for, so that a unit or a shot made again costs
    // a look-up.
    std::map<Key, std::shared_ptr<const std::vector<MeshStep>>> steps_;
    std::map<const Mesh*, std::pair<MeshRef, float>> minPixels_;
};

}  // namespace platform
