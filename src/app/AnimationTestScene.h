#pragma once

namespace platform {
class Engine;
}

namespace app {

// Build index of the animation test scene, outside the game's own scenes.
constexpr int ANIMATION_TEST_SCENE = 2;

// Registers the scene that shows every unit look with the animation test buttons.
void RegisterAnimationTestScene(platform::Engine& engine);

}  // namespace app
