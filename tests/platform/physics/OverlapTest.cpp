/*
 * Places simple shapes at known distances and checks the overlap and ray answers against geometry
 * worked out by hand. Box and About build turned boxes, and each entry of BoundaryCases holds a
 * function that sets two shapes apart by a chosen gap. The boundary test runs those functions just
 * inside contact, just outside it and well clear. The other tests cover one shape wholly inside
 * another, a turned box against its looser bounds, and rays with a known entry distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/physics/Overlap.h"
#include "platform/physics/RayTest.h"

using namespace platform;

namespace {

constexpr float kSqrt2 = 1.41421356f;
// Far above float rounding for shapes about one unit in size, yet small enough to pin down where
// contact begins.
constexpr float kEps = 1e-3f;

// The sizes in half run from the centre to a face, so {0.5, 0.5, 0.5} is a unit cube. The default
// quaternion, with w first, is no rotation.
OrientedBox Box(glm::vec3 center, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    OrientedBox b;
    b.center = center;
    b.half = half;
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis(0.0f);
        axis[i] = 1.0f;
        // Each world axis is turned with the box, so half[i] is measured along axes[i] and not
        // along the world axis.
        b.axes[i] = rotation * axis;
    }
    return b;
}

glm::quat About(glm::vec3 axis, float degrees) {
    // angleAxis expects a unit axis; normalizing here lets callers pass one such as {1, 1, 0}.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Two shapes placed so that their nearest points are exactly `gap` apart (negative: they
// interpenetrate by that much).
struct BoundaryCase {
    std::string name;
    std::function<std::pair<Shape, Shape>(float gap)> place;
};

std::vector<BoundaryCase> BoundaryCases() {
    glm::quat turnY = About({0, 1, 0}, 45.0f);
    glm::quat turnZ = About({0, 0, 1}, 45.0f);
    glm::quat turnX = About({1, 0, 0}, 45.0f);
    // A unit cube turned 45 degrees about z has a top edge along z at this height.
    float ridge = 0.5f * kSqrt2;
    return {
        {"sphere-sphere",
         [](float g) {
             // The radii add up to 1.0 + 0.5, so centres 1.5 apart just touch and g is the space
             // left over.
             return std::pair<Shape, Shape>{Sphere{{0, 0, 0}, 1.0f},
                                            Sphere{{0, 1.5f + g, 0}, 0.5f}};
         }},
        {"sphere-box face of a turned box",
         [turnY](float g) {
             // The box's long axis after the turn. Half length 1 plus radius 0.25 puts the
             // sphere's centre at 1.25 when they touch.
             glm::vec3 out = turnY * glm::vec3(1, 0, 0);
             return std::pair<Shape, Shape>{Box({0, 0, 0}, {1, 0.5f, 0.5f}, turnY),
                                            Sphere{out * (1.25f + g), 0.25f}};
         }},
        {"sphere-box corner of a turned box",
         [turnY](float g) {
             glm::vec3 corner = turnY * glm::vec3(1, 0.5f, 0.5f);
             // Leaving the corner along the local (1, 1, 1) keeps the corner itself the nearest
             // point, rather than an edge or a face.
             glm::vec3 out = turnY * glm::normalize(glm::vec3(1, 1, 1));
             return std::pair<Shape, Shape>{Box({0, 0, 0}, {1, 0.5f, 0.5f}, turnY),
                                            Sphere{corner + out * (0.25f + g), 0.25f}};
         }},
        {"sphere-capsule side",
         [](float g) {
             return std::pair<Shape, Shape>{Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
                                            Sphere{{1.0f + g, 0.3f, 0}, 0.5f}};
         }},
        {"sphere-capsule end",
         [](float g) {
             // The diagonal leads up past the segment's end at (0, 1, 0), so the distance is taken
             // from that end point and not from the side.
             glm::vec3 out = glm::normalize(glm::vec3(1, 1, 0));
             return std::pair<Shape, Shape>{Capsule{{0, -1, 0}, {0, 1, 0}, 0.5f},
                                            Sphere{glm::vec3(0, 1, 0) + out * (1.0f + g), 0.5f}};
         }},
        {"capsule-capsule crossed",
         [](float g) {
             // The segments cross at right angles above x = 0.3, so both nearest points are
             // interior; 0.25 + 0.5 gives the contact distance 0.75.
             return std::pair<Shape, Shape>{
                 Capsule{{-1, 0, 0}, {1, 0, 0}, 0.25f},
                 Capsule{{0.3f, 0.75f + g, -1}, {0.3f, 0.75f + g, 1}, 0.5f}};
         }},
        {"capsule-capsule parallel",
         [](float g) {
             // The segments run side by side from y = -1 to 0.5, so there is no single nearest
             // pair of points to find.
             return std::pair<Shape, Shape>{
                 Capsule{{0, -1, 0}, {0, 1, 0}, 0.25f},
                 Capsule{{0.75f + g, -3, 0}, {0.75f + g, 0.5f, 0}, 0.5f}};
         }},
        {"capsule-capsule end to end",
         [](float g) {
             return std::pair<Shape, Shape>{Capsule{{0, 0, -1}, {0, 0, 1}, 0.25f},
                                            Capsule{{0, 0, 1.5f + g}, {0, 0, 3}, 0.25f}};
         }},
        {"box-box faces",
         [](float g) {
             // Half widths 0.5 and 1 meet at 1.5 along x. The shifts in y and z are small enough
             // that the faces still lie opposite each other.
             return std::pair<Shape, Shape>{Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                            Box({1.5f + g, 0.2f, -0.3f}, {1, 0.5f, 0.5f})};
         }},
        {"box-box crossed edges",
         // Only the cross product of the two edges separates these.
         [turnZ, turnX, ridge](float g) {
             // The lower cube's ridge runs along z and the upper one's along x, each 0.707 from
             // its centre. Along a face normal of the lower cube, touching centres are only 1.0
             // apart while the cubes reach 0.5 + 0.85, so that axis shows no gap.
             return std::pair<Shape, Shape>{Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, turnZ),
                                            Box({0, 2 * ridge + g, 0}, {0.5f, 0.5f, 0.5f}, turnX)};
         }},
        {"capsule-box over a ridge",
         // The nearest point lies inside the segment, not at an end.
         [turnZ, ridge](float g) {
             return std::pair<Shape, Shape>{
                 Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, turnZ),
                 Capsule{{-1, ridge + 0.3f + g, 0.2f}, {1.2f, ridge + 0.3f + g, 0.2f}, 0.3f}};
         }},
        {"capsule-box end on a face",
         [](float g) {
             return std::pair<Shape, Shape>{Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                            Capsule{{0.2f, 0.8f + g, 0}, {0.2f, 3, 0}, 0.3f}};
         }},
    };
}

}  // namespace

TEST(OverlapTest, EveryShapePairTouchesJustInsideTheBoundaryAndNotJustOutside) {
    for (const BoundaryCase& c : BoundaryCases()) {
        SCOPED_TRACE(c.name);
        // A gap of exactly zero is left out, since rounding could decide it either way.
        for (float gap : {-kEps, kEps, 0.5f}) {
            auto [a, b] = c.place(gap);
            bool expected = gap < 0.0f;
            EXPECT_EQ(ShapesOverlap(a, b), expected) << "gap " << gap;
            // The answer must not depend on which shape comes first.
            EXPECT_EQ(ShapesOverlap(b, a), expected) << "gap " << gap << ", swapped";
        }
    }
}

TEST(OverlapTest, ContainedShapesOverlap) {
    // The small shapes lie wholly inside, so no surfaces cross; a test that looked only for
    // crossing surfaces would miss them.
    OrientedBox big = Box({0, 0, 0}, {5, 5, 5}, About({1, 1, 0}, 30.0f));
    EXPECT_TRUE(ShapesOverlap(big, Sphere{{0.5f, 0, 0}, 0.1f}));
    EXPECT_TRUE(ShapesOverlap(big, Capsule{{0, -1, 0}, {0, 1, 0}, 0.1f}));
    EXPECT_TRUE(ShapesOverlap(big, Box({1, 1, 1}, {0.1f, 0.1f, 0.1f}, About({0, 0, 1}, 10.0f))));
    EXPECT_TRUE(ShapesOverlap(Sphere{{0, 0, 0}, 3}, Capsule{{0, 0, 0}, {0, 0.1f, 0}, 0.1f}));
}

TEST(OverlapTest, TurnedBoxIsNotItsAxisAlignedBounds) {
    // Inside the bounds of a box turned 45 degrees, but off its corner.
    OrientedBox diamond = Box({0, 0, 0}, {1, 1, 1}, About({0, 0, 1}, 45.0f));
    Sphere offCorner{{1.1f, 1.1f, 0}, 0.2f};
    EXPECT_TRUE(BoundsOf(diamond).Intersects(BoundsOf(offCorner)));
    // The diamond's face lies 1 from the centre along the diagonal, and the sphere's centre is at
    // 2.2 / 1.414 = 1.556. That leaves 0.556, more than the radius 0.2.
    EXPECT_FALSE(ShapesOverlap(diamond, offCorner));
    EXPECT_FALSE(ShapesOverlap(diamond, Box({1.1f, 1.1f, 0}, {0.2f, 0.2f, 0.2f})));
}

TEST(RayTest, DistanceToTheFirstEntry) {
    struct Case {
        const char* name;
        Shape shape;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        // Empty means that the ray misses or that the entry lies beyond maxDistance.
        std::optional<float> expected;
    };
    glm::vec3 diagonal = glm::normalize(glm::vec3(1, 1, 0));
    // The sphere centred 5 ahead with radius 1 is entered at 4, so a reach of 3.9 misses it. A ray
    // starting inside a shape gives 0, not the way out. The slanted ray heads for the capsule's
    // end at the origin, 5 * sqrt(2) away, and meets its cap one radius sooner. At y = 2.6 the
    // last ray passes over a cap that tops out at 2.5.
    const Case cases[] = {
        {"sphere ahead", Sphere{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, 100, 4.0f},
        {"sphere behind", Sphere{{0, 0, -5}, 1}, {0, 0, 0}, {0, 0, 1}, 100, std::nullopt},
        {"sphere beside", Sphere{{1.01f, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, 100, std::nullopt},
        {"sphere beyond reach", Sphere{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, 3.9f, std::nullopt},
        {"inside sphere", Sphere{{0, 0, 0}, 1}, {0.5f, 0, 0}, {0, 0, 1}, 100, 0.0f},
        {"turned box corner first",
         Box({0, 3, 0}, {1, 1, 1}, About({0, 0, 1}, 45.0f)),
         {0, 0, 0},
         {0, 1, 0},
         100,
         3.0f - kSqrt2},
        {"box along a face",
         Box({0, 0, 0}, {1, 1, 1}),
         {1.01f, -5, 0},
         {0, 1, 0},
         100,
         std::nullopt},
        {"capsule side", Capsule{{0, -1, 4}, {0, 1, 4}, 0.5f}, {0, 0.5f, 0}, {0, 0, 1}, 100, 3.5f},
        {"capsule end", Capsule{{0, 1, 0}, {0, 3, 0}, 0.5f}, {0, -2, 0}, {0, 1, 0}, 100, 2.5f},
        {"capsule end at a slant",
         Capsule{{0, 0, 0}, {0, 2, 0}, 1},
         {-5, -5, 0},
         diagonal,
         100,
         5 * kSqrt2 - 1},
        {"capsule past its end",
         Capsule{{0, 0, 0}, {0, 2, 0}, 0.5f},
         {-2, 2.6f, 0},
         {1, 0, 0},
         100,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<float> got = RayDistance(c.shape, c.origin, c.direction, c.maxDistance);
        // Once both are known to agree on hit or miss, a value in got means that expected can be
        // dereferenced too.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-4f);
        }
    }
}
