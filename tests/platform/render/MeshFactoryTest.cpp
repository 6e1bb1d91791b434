/*
 * Checks generated meshes by their geometry rather than against stored vertex data. One table of
 * shapes drives a parameterised suite: each of its tests rebuilds the mesh of its row and looks at
 * one property, such as index range, bounds, normals, winding, open edges or outline width. A row
 * carries the expected size and whether the surface is closed, and some tests branch on that flag
 * because the flat plane follows other rules. Separate tests cover cases with exact numbers, such
 * as a box corner and the lowest segment counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "platform/render/MeshFactory.h"

namespace platform {
namespace {

struct ShapeCase {
    std::string name;
    std::function<Mesh()> make;
    glm::vec3 size;  // expected size of the bounds
    // True for a solid without boundary edges. False selects the plane's rules: a +y normal and at
    // least one open edge.
    bool closed;
};

// Rounds to steps of 0.0001, so copies of a point that differ only by float noise give the same
// map key: 0.25 and 0.25003 both become 2500 on their axis.
std::tuple<long, long, long> Key(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Built on the first call and kept, so the instantiation, the test names and the tests index the
// same rows. The capsule 0.2 high with radius 0.5 is expected to come out 1 high, since its two
// round ends alone need that much.
const std::vector<ShapeCase>& Shapes() {
    static const std::vector<ShapeCase> shapes = {
        {"box",
         [] {
             return MeshFactory::Box({1.0f, 2.0f, 3.0f});
         },
         {1, 2, 3},
         true},
        {"rounded_box",
         [] {
             return MeshFactory::RoundedBox({1.0f, 2.0f, 3.0f}, 0.25f, 3);
         },
         {1, 2, 3},
         true},
        {"rounded_box_full_radius",
         [] {
             // The radius of 5 is far more than half the shortest side, 0.5. The bounds must still
             // be 1 x 1 x 2, so the radius has to be limited and must not grow the box.
             return MeshFactory::RoundedBox({1.0f, 1.0f, 2.0f}, 5.0f, 2);
         },
         {1, 1, 2},
         true},
        {"sphere", [] { return MeshFactory::Sphere(0.5f, 16, 8); }, {1, 1, 1}, true},
        {"capsule", [] { return MeshFactory::Capsule(0.5f, 3.0f, 12, 4); }, {1, 3, 1}, true},
        {"capsule_shorter_than_width",
         [] { return MeshFactory::Capsule(0.5f, 0.2f, 12, 4); },
         {1, 1, 1},
         true},
        {"cylinder", [] { return MeshFactory::Cylinder(1.0f, 2.0f, 12); }, {2, 2, 2}, true},
        {"cone", [] { return MeshFactory::Cone(0.5f, 1.5f, 4); }, {1, 1.5f, 1}, true},
        {"plane",
         [] {
             // The two components are the extents along x and z; the height is zero.
             return MeshFactory::Plane({4.0f, 2.0f});
         },
         {4, 0, 2},
         false},
    };
    return shapes;
}

// The parameter is a row number in Shapes(), so the range given at the instantiation has to match
// the size of the table.
class MeshShapeTest : public testing::TestWithParam<size_t> {
protected:
    const ShapeCase& Shape() const { return Shapes()[GetParam()]; }
};

TEST_P(MeshShapeTest, IndicesAreTrianglesInRange) {
    const Mesh mesh = Shape().make();
    // An empty index list would pass the loop below without testing anything.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t index : mesh.indices) {
        ASSERT_LT(index, mesh.vertices.size());
    }
}

TEST_P(MeshShapeTest, BoundsMatchTheRequestedSize) {
    const Mesh mesh = Shape().make();
    const MeshBounds bounds = mesh.Bounds();
    const glm::vec3 size = bounds.Size();
    for (int axis = 0; axis < 3; ++axis) {
        // Segment counts are multiples of 4, so round shapes reach their full width.
        EXPECT_NEAR(size[axis], Shape().size[axis], 1e-4f) << "axis " << axis;
    }
    // The outward test on normals takes a vertex's position as its outward direction, which holds
    // only for shapes centred on the origin.
    EXPECT_NEAR(glm::length(bounds.Centre()), 0.0f, 1e-4f);
}

TEST_P(MeshShapeTest, NormalsAreUnitAndPointOutwards) {
    const Mesh mesh = Shape().make();
    for (const MeshVertex& v : mesh.vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // An outline normal may be longer than one, because it is stretched at hard edges. Only
        // the range from 1 to the stretch limit is checked.
        ASSERT_GE(glm::length(v.outlineNormal), 1.0f - 1e-4f);
        ASSERT_LE(glm::length(v.outlineNormal), Mesh::kMaxOutlineStretch + 1e-4f);
        // Every shape is convex and centred, so outwards means away from the origin; the
        // plane's normal has to be +y.
        if (Shape().closed) {
            ASSERT_GT(glm::dot(v.normal, v.position), 0.0f);
            ASSERT_GT(glm::dot(v.outlineNormal, v.position), 0.0f);
        } else {
            ASSERT_EQ(v.normal, glm::vec3(0, 1, 0));
        }
    }
}

TEST_P(MeshShapeTest, TrianglesAreWoundOutwards) {
    const Mesh mesh = Shape().make();
    size_t degenerate = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product points to the side from which the corners run counter-clockwise; a
        // positive dot product with the summed vertex normals means that this side faces out. Its
        // length is twice the area, so a value near zero marks a triangle with no direction to
        // test. Those are counted and must not occur.
        const glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(cross) < 1e-7f) {
            ++degenerate;
            continue;
        }
        const glm::vec3 normalSum = a.normal + b.normal + c.normal;
        ASSERT_GT(glm::dot(cross, normalSum), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_EQ(degenerate, 0u);
}

// Closed: after merging equal positions every edge is used once in each direction.
TEST_P(MeshShapeTest, ClosedShapesHaveNoOpenEdges) {
    const Mesh mesh = Shape().make();
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // emplace keeps an existing entry and returns it, so the first vertex at a position fixes
        // the id and later copies take it over. The size is read before the insertion, which makes
        // new ids run 0, 1, 2.
        id[i] = welded.emplace(Key(mesh.vertices[i].position), static_cast<int>(welded.size()))
                    .first->second;
    }
    std::map<std::pair<int, int>, int> edges;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            // Edges keep their direction: triangle 0, 1, 2 adds (0,1), (1,2) and (2,0). A
            // neighbour wound the same way adds the shared edge in reverse, such as (1,0).
            ++edges[{id[mesh.indices[i + e]], id[mesh.indices[i + (e + 1) % 3]]}];
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        const int reverseCount = reverse == edges.end() ? 0 : reverse->second;
        // A hole leaves an edge without its reverse, while a doubled triangle or a flipped
        // neighbour raises a count above one.
        if (count != 1 || reverseCount != 1) {
            ++open;
        }
    }
    if (Shape().closed) {
        EXPECT_EQ(open, 0);
    } else {
        EXPECT_GT(open, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest, testing::Range<size_t>(0, Shapes().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // The name becomes part of the test name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return Shapes()[info.param].name;
                         });

TEST(MeshOutlineNormals, HardCornersShareOneAveragedNormal) {
    const Mesh box = MeshFactory::Box({2.0f, 2.0f, 2.0f});
    // Six faces with four corners each: faces do not share vertices, as each needs its own shading
    // normal.
    ASSERT_EQ(box.vertices.size(), 24u);
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 1, 1));
    int atCorner = 0;
    for (const MeshVertex& v : box.vertices) {
        if (v.position == glm::vec3(1, 1, 1)) {
            ++atCorner;
            // Three faces meet here with three different shading normals; pushing the corner
            // to (1, 1, 1) moves each of them out by one.
            EXPECT_NEAR(glm::distance(v.outlineNormal, glm::vec3(1, 1, 1)), 0.0f, 1e-5f);
            // A face normal has a single component of 1, so its dot product with the diagonal is 1
            // / sqrt(3), about 0.577. An averaged shading normal would give 1 instead.
            EXPECT_NEAR(glm::dot(v.normal, diagonal), 1.0f / std::sqrt(3.0f), 1e-5f);
        }
    }
    EXPECT_EQ(atCorner, 3);
}

// Every face through a vertex moves out by at least the outline width, so the hull has no
// thin spots along hard edges.
TEST_P(MeshShapeTest, OutlineNormalsPushEveryFaceByTheFullWidth) {
    const Mesh mesh = Shape().make();
    std::map<std::tuple<long, long, long>, std::vector<glm::vec3>> normalsAt;
    // All shading normals at a position are gathered first, so that each copy of a vertex is
    // tested against the faces of the other copies too.
    for (const MeshVertex& v : mesh.vertices) {
        normalsAt[Key(v.position)].push_back(v.normal);
    }
    for (const MeshVertex& v : mesh.vertices) {
        for (const glm::vec3& n : normalsAt[Key(v.position)]) {
            // Only a cone's tip is sharper than the stretch limit allows for.
            const float expected = Shape().name == "cone" && v.position.y > 0.7f ? 0.9f : 1.0f;
            // The dot product is how far the face with normal n moves out when the vertex is
            // pushed by one outline width. At a box corner (1, 1, 1) against (1, 0, 0) gives
            // exactly 1.
            ASSERT_GE(glm::dot(v.outlineNormal, n), expected - 1e-4f);
        }
    }
}

TEST(MeshOutlineNormals, SmoothShapesKeepTheirNormals) {
    const Mesh sphere = MeshFactory::Sphere(1.0f, 12, 6);
    for (const MeshVertex& v : sphere.vertices) {
        EXPECT_NEAR(glm::distance(v.normal, v.outlineNormal), 0.0f, 1e-4f);
    }
}

TEST(MeshFactoryLimits, TooFewSegmentsAreRaisedToTheMinimum) {
    const Mesh cylinder = MeshFactory::Cylinder(1.0f, 1.0f, 0);
    // Three sides, two caps of three triangles each.
    EXPECT_EQ(cylinder.TriangleCount(), 3u * 2 + 3 * 2);
    const Mesh sphere = MeshFactory::Sphere(1.0f, 1, 1);
    // Three segments around and two rings would give three triangles at each pole, 6 in all.
    EXPECT_GE(sphere.TriangleCount(), 6u);
}

}  // namespace
}  // namespace platform
