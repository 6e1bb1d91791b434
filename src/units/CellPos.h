#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The grid's cell and world mappings as units need them: rows 0-2 at z 0-2, rows 3-5 at
// z 4-6, halves rounded to even.
class CellPos {
public:
    static glm::ivec2 ToXZCellPos(glm::vec3 world);
    static glm::vec3 ToRealPos(glm::ivec2 cell);
    static bool InMyRange(glm::ivec2 cell);
};
