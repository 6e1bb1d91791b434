#include "units/CellPos.h"

#include <cmath>

namespace {

// Round to nearest with halves to even, as the grid's rounding rule says.
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(static_cast<double>(v)));
}

}  // namespace

glm::ivec2 CellPos::ToXZCellPos(glm::vec3 world) {
    int r = RoundHalfEven(world.z);
    int row = r > 3 ? r - 1 : r;
    return {RoundHalfEven(world.x), row};
}

glm::vec3 CellPos::ToRealPos(glm::ivec2 cell) {
    float z = static_cast<float>(cell.y <= 2 ? cell.y : cell.y + 1);
    return {static_cast<float>(cell.x), 0.0f, z};
}

bool CellPos::InMyRange(glm::ivec2 cell) {
    return cell.x >= -2 && cell.x <= 2 && cell.y >= 0 && cell.y <= 2;
}
