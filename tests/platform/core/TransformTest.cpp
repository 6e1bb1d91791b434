/*
 * Checks that the matrices a Transform hands out stay correct after it, or anything above it,
 * changes. The test builds a chain of three objects, reads a matrix so that a kept value exists,
 * applies one change from a table, then reads again. The result is compared with a product rebuilt
 * from local position, rotation and scale. The first table changes the middle object; the second
 * changes the objects above the child and the middle object's parent. Changes add up from row to
 * row, so the order of the rows matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Transform.h"

using namespace platform;

namespace {

// Byte for byte, so it can show that a matrix changed at all; closeness of values is left to Near.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The local matrix as it is defined: translate * rotate * scale.
glm::mat4 Expected(const Transform& t) {
    // The rightmost factor acts first: a point is scaled, then turned, then moved.
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// World matrices are kept between asks: every way of moving, turning or scaling an object
// must show in its next local matrix and in its children's world positions.
TEST(Transform, KeptMatricesFollowEveryChange) {
    HeadlessDriver driver;
    Engine& engine = driver.engine();
    engine.CreateScene("test");
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& object = parent.CreateChild("Object");
    SceneObject& child = object.CreateChild("Child");
    parent.transform().SetLocalPosition({1, 2, 3});
    parent.transform().SetLocalEulerAngles({0, 40, 0});
    // Off the middle object's origin: with a zero offset the child's world position would not
    // react when that object only turns or scales.
    child.transform().SetLocalPosition({1, 0.5f, 1});

    struct Change {
        const char* name;
        std::function<void(Transform&)> apply;
    };
    const std::vector<Change> changes = {
        {"SetLocalPosition",
         [](Transform& t) {
             t.SetLocalPosition({0.5f, -1, 2});
         }},
        {"SetLocalRotation",
         [](Transform& t) {
             // The squared length is 0.91, not 1; Expected uses whatever rotation the transform
             // reports back, so the check does not depend on these exact numbers.
             t.SetLocalRotation({0.9f, 0.1f, 0.3f, 0});
         }},
        {"SetLocalScale",
         [](Transform& t) {
             t.SetLocalScale({2, 1, 0.5f});
         }},
        {"SetLocalEulerAngles",
         [](Transform& t) {
             t.SetLocalEulerAngles({10, 20, 30});
         }},
        {"SetPosition",
         [](Transform& t) {
             t.SetPosition({4, 0, -2});
         }},
        {"SetRotation",
         [](Transform& t) {
             t.SetRotation({0.7f, 0, 0.7f, 0});
         }},
        {"SetEulerAngles",
         [](Transform& t) {
             t.SetEulerAngles({0, 30, 10});
         }},
        {"Translate",
         [](Transform& t) {
             t.Translate({0, 1, 0});
         }},
        {"Rotate",
         [](Transform& t) {
             t.Rotate({0, 0, 15});
         }},
        {"LookAt",
         [](Transform& t) {
             t.LookAt({-3, 1, 5});
         }},
    };
    Transform& t = object.transform();
    for (const Change& change : changes) {
        // Both reads must come before the change: with nothing kept, a matrix that failed to
        // update could not show up.
        const glm::mat4 before = t.LocalMatrix();
        const glm::vec3 childBefore = child.transform().Position();  // kept from here
        change.apply(t);
        const glm::mat4 after = t.LocalMatrix();
        EXPECT_FALSE(SameBits(before, after)) << change.name;
        EXPECT_TRUE(Near(after, Expected(t))) << change.name;
        EXPECT_NE(child.transform().Position(), childBefore) << change.name;
        // Grouped left to right, so the two matrices are multiplied before the point. The
        // comparison below is exact and leaves no room for the rounding of another grouping.
        const glm::vec3 world = glm::vec3(parent.transform().LocalToWorld() * after *
                                          glm::vec4(child.transform().LocalPosition(), 1.0f));
        EXPECT_EQ(child.transform().Position(), world) << change.name;
    }

    // The world matrices are kept too: a change anywhere above reaches every one below, and
    // so does a new parent.
    auto fresh = [&](const SceneObject& o) {
        glm::mat4 m(1.0f);
        // Climbs to the root, putting each parent's matrix on the left, so the result is root *
        // ... * object without asking any transform for a kept matrix.
        for (const SceneObject* at = &o; at != nullptr; at = at->Parent()) {
            m = Expected(at->transform()) * m;
        }
        return m;
    };
    SceneObject& other = engine.CreateObject("Other");
    other.transform().SetLocalPosition({-7, 0, 0});
    // These rows ignore the Transform they are given and act on captured objects. "new parent
    // moved" reaches the child only because the row before it has already moved the object under
    // that parent.
    const std::vector<Change> above = {
        {"grandparent moved",
         [&](Transform&) {
             parent.transform().SetLocalPosition({0, 0, 0});
         }},
        {"grandparent turned",
         [&](Transform&) {
             parent.transform().Rotate({30, 0, 0});
         }},
        {"parent scaled",
         [&](Transform&) {
             object.transform().SetLocalScale({3, 3, 3});
         }},
        {"moved under another parent", [&](Transform&) { object.SetParent(&other, false); }},
        {"new parent moved",
         [&](Transform&) {
             other.transform().Translate({0, 0, 4});
         }},
        {"made a root", [&](Transform&) { object.SetParent(nullptr, false); }},
    };
    for (const Change& change : above) {
        const glm::mat4 before = child.transform().LocalToWorld();  // kept from here
        change.apply(t);
        const glm::mat4 after = child.transform().LocalToWorld();
        EXPECT_FALSE(SameBits(before, after)) << change.name;
        EXPECT_TRUE(Near(after, fresh(child))) << change.name;
    }
}
