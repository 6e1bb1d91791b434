#pragma once

#include <cstdint>

// Stage of the current level; set only by GameManager.
enum class GameStage : int32_t { Prepare = 0, Fight = 1, End = 2 };
