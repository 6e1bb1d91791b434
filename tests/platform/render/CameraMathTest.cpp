/*
 * Checks the conversion between screen pixels and world space against ground points worked out by
 * hand. Most tests share one tilted camera and a portrait viewport, and go from pixel to ray to
 * ground, from world point to pixel, or round the whole loop. The last test checks the ray's plane
 * intersection by itself.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/CameraMath.h"

namespace platform {
namespace {

// Width over height is 0.5625, or 9:16. The expected x values depend on it, because the camera's
// field of view is vertical.
constexpr glm::vec2 kViewport{540.0f, 960.0f};

// Behind the player's side, looking down 45 degrees towards +z at the origin.
CameraState BattleCamera() {
    CameraState camera;
    camera.position = {0.0f, 10.0f, -10.0f};
    // A positive turn about +x tips the +z view downwards. From 10 up and 10 back, the middle ray
    // then meets the ground exactly at the origin.
    camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    camera.fieldOfView = 60.0f;
    return camera;
}

struct ScreenRayCase {
    const char* name;
    glm::vec2 point;   // pixels, top-left origin
    glm::vec3 ground;  // worked out by hand from the field of view
};

class ScreenPointToRayTest : public testing::TestWithParam<ScreenRayCase> {};

TEST_P(ScreenPointToRayTest, HitsTheExpectedGroundPoint) {
    const Ray ray = CameraMath::ScreenPointToRay(BattleCamera(), GetParam().point, kViewport);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    const std::optional<glm::vec3> hit = ray.HitGround();
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->x, GetParam().ground.x, 1e-3f);
    EXPECT_NEAR(hit->y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->z, GetParam().ground.z, 1e-3f);
}

// The top edge lies 30 degrees above the middle ray, so 15 below the horizon: z = 10 / tan 15 - 10
// = 27.32. The bottom edge is at 75 degrees: 10 / tan 75 - 10 = -7.32. Sideways, x is the depth
// times tan 30 * 0.5625, so 33.46 * 0.3248 = 10.87 at the top and 8.97 * 0.3248 = 2.91 at the
// bottom.
INSTANTIATE_TEST_SUITE_P(
    Points, ScreenPointToRayTest,
    testing::Values(ScreenRayCase{"centre", {270, 480}, {0, 0, 0}},
                    // The top of the screen looks far (+z), the left looks at -x.
                    ScreenRayCase{"top_left", {0, 0}, {-10.8667f, 0, 27.3205f}},
                    ScreenRayCase{"top_right", {540, 0}, {10.8667f, 0, 27.3205f}},
                    ScreenRayCase{"bottom_left", {0, 960}, {-2.9117f, 0, -7.3205f}},
                    ScreenRayCase{"bottom_right", {540, 960}, {2.9117f, 0, -7.3205f}}),
    [](const testing::TestParamInfo<ScreenRayCase>& info) { return info.param.name; });

TEST(CameraMathTest, RayStartsOnTheNearPlane) {
    const CameraState camera = BattleCamera();
    const Ray ray = CameraMath::ScreenPointToRay(camera, {270, 480}, kViewport);
    // Holds for the middle pixel, where the ray runs along the view axis. Towards a corner, the
    // point on the near plane is farther from the camera than nearPlane.
    EXPECT_NEAR(glm::distance(ray.origin, camera.position), camera.nearPlane, 1e-5f);
    EXPECT_NEAR(glm::dot(ray.direction, CameraMath::Forward(camera)), 1.0f, 1e-5f);
}

TEST(CameraMathTest, WorldToScreenPutsNegativeXOnTheLeft) {
    const CameraState camera = BattleCamera();
    const auto left = CameraMath::WorldToScreen(camera, {-2, 0, 0}, kViewport);
    const auto centre = CameraMath::WorldToScreen(camera, {0, 0, 0}, kViewport);
    const auto far = CameraMath::WorldToScreen(camera, {0, 0, 5}, kViewport);
    ASSERT_TRUE(left && centre && far);
    EXPECT_NEAR(centre->x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 480.0f, 1e-3f);
    // The third component is a distance in world units, here the square root of 200, about 14.14,
    // and not a depth between 0 and 1.
    EXPECT_NEAR(centre->z, glm::length(glm::vec2(10, 10)), 1e-3f);
    EXPECT_LT(left->x, 270.0f - 10.0f);
    EXPECT_NEAR(left->y, 480.0f, 1e-3f);
    EXPECT_LT(far->y, 480.0f);  // farther away is higher up the screen
}

TEST(CameraMathTest, WorldToScreenAndBackMeetOnTheGround) {
    const CameraState camera = BattleCamera();
    for (const glm::vec3 world : {glm::vec3(-2, 0, 0), glm::vec3(2, 0, 5), glm::vec3(1, 0, -3)}) {
        const auto screen = CameraMath::WorldToScreen(camera, world, kViewport);
        ASSERT_TRUE(screen);
        // Only the pixel is passed on and the depth is dropped; the ground plane supplies the
        // missing coordinate. This works because the three points have y = 0.
        const auto hit =
            CameraMath::ScreenPointToRay(camera, glm::vec2(*screen), kViewport).HitGround();
        ASSERT_TRUE(hit);
        EXPECT_NEAR(glm::distance(*hit, world), 0.0f, 1e-3f);
    }
}

TEST(CameraMathTest, PointsBehindTheCameraHaveNoScreenPoint) {
    // Seen from the camera the point is 2 units back along z, which puts it about 1.41 behind
    // along the tilted view direction.
    EXPECT_FALSE(CameraMath::WorldToScreen(BattleCamera(), {0, 10, -12}, kViewport));
}

TEST(CameraMathTest, AnExplicitAspectOverridesTheViewport) {
    CameraState camera = BattleCamera();
    camera.aspect = 1.0f;
    // Square aspect on a tall viewport: the corner ray spreads wider than with 9:16.
    const auto hit = CameraMath::ScreenPointToRay(camera, {0, 960}, kViewport).HitGround();
    ASSERT_TRUE(hit);
    // With aspect 1 the corner lands at 8.97 * tan 30 = 5.18 to the left, well past the bound of
    // 3.91.
    EXPECT_LT(hit->x, -2.9117f - 1.0f);
    EXPECT_FLOAT_EQ(CameraMath::Aspect(camera, kViewport), 1.0f);
    // Zero stands for no explicit aspect, so the ratio is taken from the viewport again.
    camera.aspect = 0.0f;
    EXPECT_FLOAT_EQ(CameraMath::Aspect(camera, kViewport), 540.0f / 960.0f);
}

TEST(RayTest, PlaneIntersection) {
    const Ray down{{0, 5, 0}, {0, -1, 0}};
    // The plane is given by its normal and its offset along it: from y = 5 down to y = 2 is 3.
    EXPECT_FLOAT_EQ(*down.IntersectPlane({0, 1, 0}, 2.0f), 3.0f);
    EXPECT_EQ(*down.HitGround(), glm::vec3(0, 0, 0));
    const Ray up{{0, 5, 0}, {0, 1, 0}};
    EXPECT_FALSE(up.HitGround()) << "the ground lies behind the ray";
    const Ray level{{0, 5, 0}, {1, 0, 0}};
    EXPECT_FALSE(level.HitGround()) << "parallel to the ground";
}

}  // namespace
}  // namespace platform
