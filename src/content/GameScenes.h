#pragma once

#include <filesystem>

#include "content/battle/BattleData.h"

namespace platform {
class Engine;
}

namespace content {

// Build indices of the app's scenes: the loading scene opens first, the game scene second.
constexpr int LOADING_SCENE = 0;
constexpr int GAME_SCENE = 1;

// Reads and checks the battle data of the assets folder (platform::DataError on a fault) and
// registers the scenes' factories with the engine.
void RegisterGameScenes(platform::Engine& engine);
// The same with data already loaded (tests, tools).
void RegisterGameScenes(platform::Engine& engine, BattleData data);

}  // namespace content
