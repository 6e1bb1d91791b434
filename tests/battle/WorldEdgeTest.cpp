// The battlefield's ground fills the view from a 9:21 phone to a wide desktop window, in the
// start view and in the fight view: every view ray from the window's edges lands on it, within
// the camera's reach.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameSceneFixture.h"
#include "battle/FixWidthCamera.h"
#include "looks/LooksFixture.h"
#include "platform/graphics/Camera.h"
#include "ui/UIManager.h"

namespace {

using WorldEdgeTest = GameSceneFixture;

TEST_F(WorldEdgeTest, TheGroundReachesEveryEdgeOfTheWindowAtEveryAspect) {
    Start();
    platform::SceneObject* ground = nullptr;
    for (const platform::Ref<platform::SceneObject>& map : game().maps) {
        if (map->ActiveInHierarchy()) {
            ground = map->FindDescendant("Ground");
        }
    }
    ASSERT_NE(ground, nullptr);
    const looks_test::Box3 box = looks_test::WorldBounds(*ground);
    // The start view, then the fight view the HUD's camera move ends in.
    const UIManager& hud = *UIManager::I();
    platform::Transform& eye = platform::Camera::Main(engine())->transform();
    for (bool fight : {false, true}) {
        SCOPED_TRACE(fight ? "fight view" : "start view");
        eye.SetPosition(hud.camStartPos + (fight ? hud.camOffsetPos : glm::vec3(0.0f)));
        eye.SetRotation(platform::Transform::FromEuler(
            hud.camStartRot + (fight ? hud.camOffsetRot : glm::vec3(0.0f))));
        for (glm::ivec2 window :
             {glm::ivec2(900, 2100), glm::ivec2(540, 960), glm::ivec2(1000, 960),
              glm::ivec2(1280, 960), glm::ivec2(2100, 900)}) {
            SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
            engine().SetScreenSize(window);
            FixWidthCamera::Fix(engine());
            const platform::Camera& camera = *platform::Camera::Main(engine());
            const glm::vec3 forward = camera.transform().Forward();
            for (float u : {0.0f, 0.5f, 1.0f}) {
                for (float v : {0.0f, 0.5f, 1.0f}) {
                    const platform::Ray ray =
                        camera.ScreenPointToRay(glm::vec2(u, v) * glm::vec2(window));
                    const std::optional<glm::vec3> hit = ray.HitGround();
                    ASSERT_TRUE(hit.has_value()) << "sky at " << u << "," << v;
                    EXPECT_TRUE(hit->x > box.min.x && hit->x < box.max.x && hit->z > box.min.z &&
                                hit->z < box.max.z)
                        << "past the edge at " << u << "," << v << ": " << hit->x << "," << hit->z;
                    EXPECT_LT(glm::dot(*hit - ray.origin, forward), camera.farPlane)
                        << "beyond the far plane at " << u << "," << v;
                }
            }
        }
    }
}

}  // namespace
