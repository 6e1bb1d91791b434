#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

// The 5x6 battlefield grid: columns -2..2, rows 0..5; rows 0-2 are the player's half. The
// player's rows lie at z 0..2 and the enemy's at z 4..6, leaving a one-cell gap at z 3.
class Cell {
public:
    static constexpr int32_t WIDTH = 5;
    static constexpr int32_t HEIGHT = 6;
    static constexpr float Y_OFFSET = 0.0f;

    static glm::vec3 ToRealPos(glm::ivec2 cell);
    // The nearest cell, halves to even; never clamped, so points off the grid give cells off it.
    static glm::ivec2 ToXZCellPos(glm::vec3 position);
    // Snaps to the centre of the cell `position` falls in (off the grid too).
    static glm::vec3 ClampPos(glm::vec3 position);
    static bool InMyRange(glm::ivec2 cell);
    // The player's 15 cells: rows 0, 1, 2, each from column 2 down to -2.
    static const std::vector<glm::ivec2>& AllMyPos();
    // The same order moved by three rows.
    static const std::vector<glm::ivec2>& AllEnemyPos();
};
