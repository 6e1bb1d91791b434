#pragma once

#include <glm/glm.hpp>

#include "platform/physics/Shape.h"

namespace platform {

// Exact overlap tests of world shapes; touching counts as overlapping. Capsule against box
// minimises the segment's distance to the box numerically (the distance is convex along the
// segment), so it is exact to about 1e-5 of the capsule's length.
bool Overlaps(const Sphere& a, const Sphere& b);
bool Overlaps(const Sphere& s, const OrientedBox& b);
bool Overlaps(const Sphere& s, const Capsule& c);
bool Overlaps(const Capsule& a, const Capsule& b);
bool Overlaps(const OrientedBox& a, const OrientedBox& b);
bool Overlaps(const Capsule& c, const OrientedBox& b);
bool ShapesOverlap(const Shape& a, const Shape& b);

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b);
glm::vec3 ClosestPointOnBox(glm::vec3 p, const OrientedBox& b);
float SegmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2);

}  // namespace platform
