#pragma once

namespace platform {
class Engine;
}

namespace content {

// Build indices of the app's scenes: the loading scene opens first, the game scene second.
constexpr int LOADING_SCENE = 0;
constexpr int GAME_SCENE = 1;

// Registers the scenes' factories with the engine.
void RegisterGameScenes(platform::Engine& engine);

}  // namespace content
