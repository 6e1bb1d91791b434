#include "content/GameScenes.h"

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"

namespace content {
namespace {

void BuildLoadingScene(platform::Scene& scene) {
    scene.CreateObject("LoadingRoot");
    // The loading screen hands over to the game at once until the boot flow arrives.
    scene.CreateObject("Boot");
    platform::Engine::Current().LoadScene(GAME_SCENE);
}

void BuildGameScene(platform::Scene& scene) {
    platform::SceneObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 10.5f, -6.0f});
    camera.transform().SetEulerAngles({52.0f, 0.0f, 0.0f});
    auto& cam = camera.AddComponent<platform::Camera>();
    cam.fieldOfView = 50.0f;

    // The 5x6 grid: the player's rows 0-2 at z = 0..2, the enemy's at z = 4..6.
    auto& meshes = platform::Engine::Current().System<platform::GraphicsSystem>().Meshes();
    platform::SceneObject& field = scene.CreateObject("Battlefield");
    platform::SceneObject& ground = field.CreateChild("Ground");
    ground.transform().SetPosition({0.0f, -0.01f, 3.0f});
    ground.AddComponent<platform::MeshRenderer>(meshes.Box({9.0f, 0.02f, 14.0f}),
                                                glm::vec4(0.45f, 0.72f, 0.38f, 1.0f));
    for (int row = 0; row < 6; ++row) {
        for (int col = -2; col <= 2; ++col) {
            float z = row < 3 ? static_cast<float>(row) : static_cast<float>(row + 1);
            platform::SceneObject& cell = field.CreateChild("Cell");
            cell.transform().SetPosition({static_cast<float>(col), 0.0f, z});
            bool light = (row + col) % 2 == 0;
            glm::vec4 colour =
                row < 3
                    ? (light ? glm::vec4(0.55f, 0.8f, 0.95f, 1) : glm::vec4(0.48f, 0.72f, 0.9f, 1))
                    : (light ? glm::vec4(0.95f, 0.62f, 0.55f, 1) : glm::vec4(0.9f, 0.55f, 0.5f, 1));
            cell.AddComponent<platform::MeshRenderer>(
                meshes.RoundedBox({0.92f, 0.04f, 0.92f}, 0.06f), colour);
        }
    }
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    engine.RegisterScene(LOADING_SCENE, "Loading", BuildLoadingScene);
    engine.RegisterScene(GAME_SCENE, "Game", BuildGameScene);
}

}  // namespace content
