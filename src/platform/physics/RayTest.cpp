/*
 * Measures how far a ray travels before it enters a shape. RayDistance dispatches on the shape
 * held, and each solver returns a distance, 0 for a start inside, or infinity for a miss. Infinity
 * as the miss value lets the capsule take a plain minimum over its parts.
 */
#include "platform/physics/RayTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Overlap.h"

namespace platform {
namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();

// First entry into the sphere at or after 0; 0 when the origin is inside.
float RaySphere(glm::vec3 center, float radius, glm::vec3 o, glm::vec3 d) {
    glm::vec3 m = o - center;
    float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        return 0.0f;
    }
    float b = glm::dot(m, d);
    // The origin is outside here, so a ray heading away from the centre cannot hit.
    if (b > 0.0f) {
        return kNoHit;
    }
    float disc = b * b - c;
    if (disc < 0.0f) {
        return kNoHit;
    }
    // The smaller root of t² + 2bt + c, which assumes a unit d. A centre 5 ahead with radius 1
    // gives b = -5, c = 24, disc = 1 and t = 4.
    return -b - std::sqrt(disc);
}

float RayBox(const OrientedBox& box, glm::vec3 o, glm::vec3 d) {
    glm::vec3 rel = o - box.center;
    // Starting at 0 ignores what lies behind the origin and yields 0 for a start inside.
    float tMin = 0.0f;
    float tMax = kNoHit;
    for (int i = 0; i < 3; ++i) {
        float start = glm::dot(rel, box.axes[i]);
        float dir = glm::dot(d, box.axes[i]);
        // A ray parallel to this pair of faces never crosses them: it either misses outright or
        // this axis sets no limit.
        if (std::abs(dir) < 1e-12f) {
            if (std::abs(start) > box.half[i]) {
                return kNoHit;
            }
            continue;
        }
        float t1 = (-box.half[i] - start) / dir;
        float t2 = (box.half[i] - start) / dir;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        // The ray is in the box only while between all three pairs of faces, so an empty common
        // interval is a miss. A box wholly behind the origin ends here too.
        if (tMin > tMax) {
            return kNoHit;
        }
    }
    return tMin;
}

float RayCapsule(const Capsule& c, glm::vec3 o, glm::vec3 d) {
    glm::vec3 closest = ClosestPointOnSegment(o, c.a, c.b);
    glm::vec3 off = o - closest;
    if (glm::dot(off, off) <= c.radius * c.radius) {
        return 0.0f;
    }
    // From outside, the first entry is the earliest entry into one of the two end spheres
    // or the side of the cylinder between them.
    float best = std::min(RaySphere(c.a, c.radius, o, d), RaySphere(c.b, c.radius, o, d));
    glm::vec3 ab = c.b - c.a;
    float length = glm::length(ab);
    if (length > 1e-6f) {
        glm::vec3 u = ab / length;
        glm::vec3 ao = o - c.a;
        // Dropping the parts along the axis turns the cylinder into a circle in the plane across
        // it.
        glm::vec3 oPerp = ao - u * glm::dot(ao, u);
        glm::vec3 dPerp = d - u * glm::dot(d, u);
        float qa = glm::dot(dPerp, dPerp);
        float qb = glm::dot(oPerp, dPerp);
        float qc = glm::dot(oPerp, oPerp) - c.radius * c.radius;
        float disc = qb * qb - qa * qc;
        // A ray along the axis has qa near 0 and can enter only through an end sphere.
        if (qa > 1e-12f && disc >= 0.0f) {
            float t = (-qb - std::sqrt(disc)) / qa;
            // The cylinder solved above is endless; a hit beyond either end is left to the
            // spheres.
            float axial = glm::dot(ao + d * t, u);
            if (t >= 0.0f && axial >= 0.0f && axial <= length) {
                best = std::min(best, t);
            }
        }
    }
    return best;
}

struct RayVisitor {
    glm::vec3 o;
    glm::vec3 d;
    float operator()(const Sphere& s) const { return RaySphere(s.center, s.radius, o, d); }
    float operator()(const OrientedBox& b) const { return RayBox(b, o, d); }
    float operator()(const Capsule& c) const { return RayCapsule(c, o, d); }
};

}  // namespace

std::optional<float> RayDistance(const Shape& shape, glm::vec3 origin, glm::vec3 direction,
                                 float maxDistance) {
    float t = std::visit(RayVisitor{origin, direction}, shape);
    // The finite check is needed for misses when maxDistance is infinite, since infinity is not
    // greater than itself.
    if (!std::isfinite(t) || t > maxDistance) {
        return std::nullopt;
    }
    return t;
}

}  // namespace platform
