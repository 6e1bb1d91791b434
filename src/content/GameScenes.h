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

// What a run builds into the game scene besides the game itself.
struct SceneOptions {
    // The cheat panel on the back key and the F-key overlay: for developers, tests and
    // benchmarks, never in a player's game. Without them the back key closes popups.
    bool developerTools = false;
};

// Reads and checks the battle data of the assets folder (platform::DataError on a fault) and
// registers the scenes' factories with the engine.
void RegisterGameScenes(platform::Engine& engine, SceneOptions options = {});
// The same with data already loaded (tests, tools).
void RegisterGameScenes(platform::Engine& engine, const BattleData& data,
                        SceneOptions options = {});

}  // namespace content
