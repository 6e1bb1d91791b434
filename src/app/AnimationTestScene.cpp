/*
 * Gives the engine a callback that fills the animation test scene from looks first, then adds one
 * object carrying the AnimationTest component.
 */
#include "app/AnimationTestScene.h"

#include "devtools/AnimationTest.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"

namespace app {

void RegisterAnimationTestScene(platform::Engine& engine) {
    engine.RegisterScene(ANIMATION_TEST_SCENE, "AnimationTest", [](platform::Scene& scene) {
        looks::BuildAnimationTestScene(scene);
        scene.CreateObject("AnimationTest").AddComponent<AnimationTest>();
    });
}

}  // namespace app
