#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace platform {

// Generated primitives, centred on the origin with y up. Round shapes stand along y.
// Segment counts below their minimum are raised to it.
class MeshFactory {
public:
    static Mesh Box(const glm::vec3& size);
    // Corners rounded with the given radius (clamped to half the smallest side); segments per
    // quarter of a rounded edge.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 4);
    static Mesh Sphere(float radius, int segments = 24, int rings = 16);
    // height is the full height including both caps; it is at least 2 * radius.
    static Mesh Capsule(float radius, float height, int segments = 24, int capRings = 6);
    static Mesh Cylinder(float radius, float height, int segments = 24);
    static Mesh Cone(float radius, float height, int segments = 24);
    // Flat quad on y = 0 facing +y.
    static Mesh Plane(const glm::vec2& size);
};

}  // namespace platform
