#include "content/GameScenes.h"

#include "platform/core/Engine.h"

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
    camera.transform().SetPosition({0.0f, 9.0f, -7.5f});
    camera.transform().SetEulerAngles({48.0f, 0.0f, 0.0f});
    scene.CreateObject("Battlefield");
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
    engine.RegisterScene(LOADING_SCENE, "Loading", BuildLoadingScene);
    engine.RegisterScene(GAME_SCENE, "Game", BuildGameScene);
}

}  // namespace content
