/*
 * Decides whether two world shapes touch, mostly by comparing squared distances so that no root is
 * needed. Round shapes reduce to the nearest points of centres and segments, held against the
 * summed radii. Two boxes go through separating axes, and a capsule against a box through a
 * numeric search. ShapesOverlap picks the test from the types the two variants hold.
 */
#include "platform/physics/Overlap.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

float DistanceSq(glm::vec3 a, glm::vec3 b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}

float Square(float x) {
    return x * x;
}

}  // namespace

glm::vec3 ClosestPointOnSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule shrunk to a ball has a equal to b; returning here avoids a division by zero.
    if (len2 <= 0.0f) {
        return a;
    }
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

glm::vec3 ClosestPointOnBox(glm::vec3 p, const OrientedBox& b) {
    glm::vec3 d = p - b.center;
    glm::vec3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        // A point inside the box is not clamped on any axis, so it comes back as itself and its
        // distance is 0 up to rounding.
        float along = std::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        q += b.axes[i] * along;
    }
    return q;
}

float SegmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    glm::vec3 d1 = q1 - p1;
    glm::vec3 d2 = q2 - p2;
    glm::vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    // a and e are squared lengths, so segments shorter than about 1e-6 count as points and are
    // never divided by.
    if (a <= kTiny && e <= kTiny) {
        return glm::dot(r, r);
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments: any s works, the clamps below find the nearest t for it.
            if (denom > 1e-7f * a * e) {
                // The nearest point between the two infinite lines, clamped to the first segment.
                s = std::clamp((b * f - c * e) / denom, 0.0f, 1.0f);
            }
            // The best t for this s. If it falls outside 0..1 it is pinned to that end and s is
            // solved again for the end point, because the earlier s belonged to a point off the
            // second segment.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return DistanceSq(p1 + d1 * s, p2 + d2 * t);
}

bool Overlaps(const Sphere& a, const Sphere& b) {
    return DistanceSq(a.center, b.center) <= Square(a.radius + b.radius);
}

bool Overlaps(const Sphere& s, const OrientedBox& b) {
    return DistanceSq(s.center, ClosestPointOnBox(s.center, b)) <= Square(s.radius);
}

bool Overlaps(const Sphere& s, const Capsule& c) {
    return DistanceSq(s.center, ClosestPointOnSegment(s.center, c.a, c.b)) <=
           Square(s.radius + c.radius);
}

bool Overlaps(const Capsule& a, const Capsule& b) {
    return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= Square(a.radius + b.radius);
}

bool Overlaps(const OrientedBox& a, const OrientedBox& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products, in a's frame.
    float R[3][3];
    float absR[3][3];
    // The small bias keeps near-parallel edge axes from reporting a false separation.
    constexpr float kBias = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Column j holds b's axis j in a's frame, which lets the tests below work with plain
            // components.
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + kBias;
        }
    }
    glm::vec3 d = b.center - a.center;
    glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        // Two aligned boxes with half extent 1 and centres 3 apart on this axis give 3 > 1 + 1, so
        // they are separate.
        if (std::abs(t[i]) > a.half[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        // t is held in a's frame, so R carries it over to b's axis j.
        float dist = std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
        if (dist > ra + b.half[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            // The axis is a's i crossed with b's j. An edge along either of those is perpendicular
            // to it and adds nothing, which leaves two terms per box. The axis is not normalised,
            // but dist, ra and rb carry the same length factor, so the comparison holds.
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            float dist = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist > ra + rb) {
                return false;
            }
        }
    }
    // No candidate axis separates the boxes, and for two boxes these 15 are enough to prove an
    // overlap.
    return true;
}

bool Overlaps(const Capsule& c, const OrientedBox& b) {
    float r2 = Square(c.radius);
    auto distanceSqAt = [&](float t) {
        glm::vec3 p = c.a + (c.b - c.a) * t;
        return DistanceSq(p, ClosestPointOnBox(p, b));
    };
    // The ends are tested first because the search only samples points between them.
    if (distanceSqAt(0.0f) <= r2 || distanceSqAt(1.0f) <= r2) {
        return true;
    }
    // The distance from a point moving along a segment to a convex set is convex in t,
    // so a ternary search finds its minimum.
    float lo = 0.0f;
    float hi = 1.0f;
    // Each pass keeps two thirds of the range, so 32 passes leave about 2e-6 of the segment.
    for (int i = 0; i < 32; ++i) {
        float m1 = lo + (hi - lo) / 3.0f;
        float m2 = hi - (hi - lo) / 3.0f;
        float f1 = distanceSqAt(m1);
        float f2 = distanceSqAt(m2);
        if (f1 <= r2 || f2 <= r2) {
            return true;
        }
        // For a convex function a lower value at m1 rules out all beyond m2; otherwise nothing
        // before m1 can be lower.
        if (f1 < f2) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return distanceSqAt((lo + hi) * 0.5f) <= r2;
}

namespace {

struct PairTest {
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Mixed pairs are declared in one order only, so the arguments are swapped when this order
        // has no overload. A new shape type needs an overload against itself and each existing
        // type, or the visit does not compile.
        if constexpr (requires { Overlaps(a, b); }) {
            return Overlaps(a, b);
        } else {
            return Overlaps(b, a);
        }
    }
};

}  // namespace

bool ShapesOverlap(const Shape& a, const Shape& b) {
    return std::visit(PairTest{}, a, b);
}

}  // namespace platform
