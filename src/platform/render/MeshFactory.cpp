/*
 * Generates the basic solids and a flat plane as meshes centred on the origin. Boxes and the plane
 * are built from flat grids by AddFaceGrid, which can bend each point through a shape function;
 * round solids are ring profiles swept around the y axis by AddLathe. Each part appends its own
 * vertices, so parts meeting at a hard edge keep separate normals. Every builder therefore ends
 * with ComputeOutlineNormals, once all parts are in, to join the outline across those edges. Sizes
 * are taken as absolute values and segment counts are raised to a workable minimum.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

struct SurfacePoint {
    glm::vec3 position;
    glm::vec3 normal;
};

// One face as a grid over its two tangent axes; u x v must equal the face normal so the
// quads come out wound outwards.
void AddFaceGrid(Mesh& mesh, const glm::vec3& u, const glm::vec3& v, const glm::vec3& origin,
                 const std::vector<float>& uCoords, const std::vector<float>& vCoords,
                 const std::function<SurfacePoint(const glm::vec3&)>& shape) {
    // Indices are offset by the vertices already in the mesh, so several faces can be appended to
    // one mesh.
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    const auto columns = static_cast<uint32_t>(uCoords.size());
    for (float cv : vCoords) {
        for (float cu : uCoords) {
            const SurfacePoint p = shape(origin + u * cu + v * cv);
            mesh.AddVertex(p.position, p.normal);
        }
    }
    for (uint32_t j = 0; j + 1 < vCoords.size(); ++j) {
        for (uint32_t i = 0; i + 1 < columns; ++i) {
            // Corners a, b, c, d go round the quad: b is one step along u, d one step along v and
            // c both. Thus (b - a) x (c - a) points along u x v, the outward side.
            const uint32_t a = first + j * columns + i;
            const uint32_t b = a + 1;
            const uint32_t d = a + columns;
            const uint32_t c = d + 1;
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, d);
        }
    }
}

struct Face {
    glm::vec3 normal;
    glm::vec3 u;
    glm::vec3 v;
};

// In each row u x v gives the normal; for the first, y x z = x. Swapping u and v in a row would
// turn that face inside out.
constexpr Face kBoxFaces[] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

// Picks the half extent along an axis of either sign: axis (0, -1, 0) with half (1, 2, 3) gives 2.
float Along(const glm::vec3& axis, const glm::vec3& half) {
    return glm::dot(glm::abs(axis), half);
}

// Ring profile of a surface of revolution: radius and height of each ring with the
// normal's radial and vertical parts.
struct Ring {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

// Rings from top to bottom. A ring of radius 0 is a pole, fanned: one vertex, or one per
// segment when its normal leans outwards (a cone's apex).
int RingVertexCount(const Ring& ring, int segments) {
    return ring.radius > 0.0f || ring.normalRadial != 0.0f ? segments : 1;
}

// Emits the vertices of all rings first, noting where each ring starts, then joins neighbouring
// rings with quads. The winding relies on the order of the rings: reversing the profile turns the
// surface inside out.
void AddLathe(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
    std::vector<uint32_t> starts;
    for (const Ring& ring : rings) {
        starts.push_back(static_cast<uint32_t>(mesh.vertices.size()));
        const int count = RingVertexCount(ring, segments);
        // Apex vertices sit between the base vertices they fan to.
        const float shift = ring.radius > 0.0f ? 0.0f : 0.5f;
        for (int j = 0; j < count; ++j) {
            const float angle = glm::two_pi<float>() * (static_cast<float>(j) + shift) / segments;
            const glm::vec3 dir(std::cos(angle), 0.0f, std::sin(angle));
            mesh.AddVertex(dir * ring.radius + glm::vec3(0, ring.y, 0),
                           glm::normalize(dir * ring.normalRadial + glm::vec3(0, ring.normalY, 0)));
        }
    }
    // The modulo joins the last segment back to the first vertex, so j may equal segments. A pole
    // with a single vertex returns that vertex for any j.
    const auto at = [&](size_t ring, int j) {
        return RingVertexCount(rings[ring], segments) > 1
                   ? starts[ring] + static_cast<uint32_t>(j % segments)
                   : starts[ring];
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // At a pole one edge of the quad shrinks to a point, so the triangle that would have no
        // area is left out and one triangle per segment remains.
        const bool topPole = rings[r].radius <= 0.0f;
        const bool bottomPole = rings[r + 1].radius <= 0.0f;
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = at(r, j), d = at(r, j + 1);
            const uint32_t b = at(r + 1, j), c = at(r + 1, j + 1);
            if (!topPole) {
                mesh.AddTriangle(a, d, c);
            }
            if (!bottomPole) {
                mesh.AddTriangle(a, c, b);
            }
        }
    }
}

// A flat disc cap at height y facing up or down.
void AddCap(Mesh& mesh, float radius, float y, bool up, int segments) {
    // The order of the rings sets which way the cap is wound: centre before rim faces up, rim
    // before centre faces down. The normal has to agree with it, so both follow from the same
    // flag.
    const float ny = up ? 1.0f : -1.0f;
    std::vector<Ring> rings;
    if (up) {
        rings = {{0.0f, y, 0.0f, ny}, {radius, y, 0.0f, ny}};
    } else {
        rings = {{radius, y, 0.0f, ny}, {0.0f, y, 0.0f, ny}};
    }
    AddLathe(mesh, rings, segments);
}

}  // namespace

// Each face gets four vertices of its own, 24 in all, so shading stays flat with hard edges.
Mesh MeshFactory::Box(const glm::vec3& size) {
    Mesh mesh;
    const glm::vec3 half = glm::abs(size) * 0.5f;
    for (const Face& f : kBoxFaces) {
        const float hu = Along(f.u, half), hv = Along(f.v, half);
        AddFaceGrid(mesh, f.u, f.v, f.normal * Along(f.normal, half), {-hu, hu}, {-hv, hv},
                    [&](const glm::vec3& p) {
                        return SurfacePoint{p, f.normal};
                    });
    }
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::RoundedBox(const glm::vec3& size, float radius, int segments) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // The radius cannot exceed the smallest half extent: size (2, 1, 1) with radius 0.8 uses 0.5.
    // A negative radius counts as 0.
    const float r = std::min(std::max(radius, 0.0f), std::min({half.x, half.y, half.z}));
    // With almost no radius the shape function would have to normalise a vector of nearly zero
    // length, so a plain box is made instead.
    if (r <= 1e-5f) {
        return Box(size);
    }
    segments = std::max(segments, 1);
    // The inner box is what remains after taking the radius off each side; the surface lies at
    // distance r from it.
    const glm::vec3 inner = half - r;
    // Each face covers 45 degrees of every rounded edge; tan spacing keeps the angle steps
    // even.
    const auto coords = [&](float innerHalf) {
        std::vector<float> out;
        for (int i = segments; i >= 1; --i) {
            const float theta = glm::quarter_pi<float>() * static_cast<float>(i) / segments;
            out.push_back(-(innerHalf + r * std::tan(theta)));
        }
        out.push_back(-innerHalf);
        // Without a flat part both inner lines fall on 0; a second one would add quads of no
        // width.
        if (innerHalf > 1e-5f) {
            out.push_back(innerHalf);
        }
        for (int i = 1; i <= segments; ++i) {
            const float theta = glm::quarter_pi<float>() * static_cast<float>(i) / segments;
            out.push_back(innerHalf + r * std::tan(theta));
        }
        return out;
    };
    const auto shape = [&](const glm::vec3& p) {
        // The clamp finds the nearest point of the inner box. Over the flat part the offset points
        // straight out and the point stays on the face; near an edge or corner it leans, and
        // moving r along it gives the rounding.
        const glm::vec3 core = glm::clamp(p, -inner, inner);
        const glm::vec3 normal = glm::normalize(p - core);
        return SurfacePoint{core + normal * r, normal};
    };
    Mesh mesh;
    for (const Face& f : kBoxFaces) {
        // The face plane sits at inner + r, which the tan mapping reaches at 45 degrees.
        AddFaceGrid(mesh, f.u, f.v, f.normal * Along(f.normal, half), coords(Along(f.u, inner)),
                    coords(Along(f.v, inner)), shape);
    }
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::Sphere(float radius, int segments, int rings) {
    const float r = std::abs(radius);
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Ring> profile;
    for (int k = 0; k <= rings; ++k) {
        const float phi = glm::pi<float>() * static_cast<float>(k) / rings;
        // In floats the sine of pi is not exactly 0, so the poles are set by index; AddLathe
        // recognises a pole by its zero radius.
        const bool pole = k == 0 || k == rings;
        const float s = pole ? 0.0f : std::sin(phi);
        const float c = std::cos(phi);
        profile.push_back({r * s, r * c, s, c});
    }
    Mesh mesh;
    AddLathe(mesh, profile, segments);
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::Capsule(float radius, float height, int segments, int capRings) {
    const float r = std::abs(radius);
    // The height includes both caps: height 2 with radius 0.5 leaves a cylinder from -0.5 to 0.5.
    // A height below twice the radius gives a sphere.
    const float halfCylinder = std::max(std::abs(height) * 0.5f - r, 0.0f);
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    std::vector<Ring> profile;
    // The upper cap runs from the pole down to its equator.
    for (int k = 0; k <= capRings; ++k) {
        const float phi = glm::half_pi<float>() * static_cast<float>(k) / capRings;
        const float s = k == 0 ? 0.0f : std::sin(phi);
        profile.push_back({r * s, halfCylinder + r * std::cos(phi), s, std::cos(phi)});
    }
    // Without a cylinder part the two equators coincide; keep one.
    for (int k = halfCylinder > 1e-5f ? 0 : 1; k <= capRings; ++k) {
        // The angle goes on from 90 to 180 degrees, where the cosine is negative, so the lower cap
        // hangs below its equator. The cylinder wall is simply the band of quads between the two
        // equators.
        const float phi = glm::half_pi<float>() * (1.0f + static_cast<float>(k) / capRings);
        const float s = k == capRings ? 0.0f : std::sin(phi);
        profile.push_back({r * s, -halfCylinder + r * std::cos(phi), s, std::cos(phi)});
    }
    Mesh mesh;
    AddLathe(mesh, profile, segments);
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::Cylinder(float radius, float height, int segments) {
    const float r = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    segments = std::max(segments, 3);
    Mesh mesh;
    // Caps and wall have separate rim vertices at the same positions: vertical normals on the
    // caps, radial ones on the wall, which keeps the rim sharp.
    AddCap(mesh, r, h, true, segments);
    AddLathe(mesh, {{r, h, 1.0f, 0.0f}, {r, -h, 1.0f, 0.0f}}, segments);
    AddCap(mesh, r, -h, false, segments);
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::Cone(float radius, float height, int segments) {
    const float r = std::abs(radius);
    const float h = std::abs(height);
    segments = std::max(segments, 3);
    Mesh mesh;
    // The side runs along (r, -h), so its outward normal is (h, r) scaled to length 1. Radius 3
    // and height 4 give (0.8, 0.6).
    const glm::vec2 slope = glm::normalize(glm::vec2(h, r));
    AddLathe(mesh, {{0.0f, h * 0.5f, 0.0f, 1.0f}, {r, -h * 0.5f, slope.x, slope.y}}, segments);
    AddCap(mesh, r, -h * 0.5f, false, segments);
    mesh.ComputeOutlineNormals();
    return mesh;
}

Mesh MeshFactory::Plane(const glm::vec2& size) {
    Mesh mesh;
    const glm::vec2 half = glm::abs(size) * 0.5f;
    const glm::vec3 up(0, 1, 0);
    // The grid's u is z and its v is x, because z x x = +y makes the plane face up. That is why
    // the coordinates from size.y come first: size.x spans x and size.y spans z.
    AddFaceGrid(mesh, {0, 0, 1}, {1, 0, 0}, glm::vec3(0.0f), {-half.y, half.y}, {-half.x, half.x},
                [&](const glm::vec3& p) {
                    return SurfacePoint{p, up};
                });
    mesh.ComputeOutlineNormals();
    return mesh;
}

}  // namespace platform
