/*
 * Converts between grid cells and world positions and lists the cells of either side. ToRealPos
 * and ToXZCellPos undo each other for whole cells, and ClampPos chains them to snap a point. The
 * enemy list is built from the player's, so a change of order there changes both.
 */
#include "battle/Cell.h"

#include <cmath>

namespace {

// 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2, where std::round would give 3 for the last.
int32_t RoundHalfToEven(float v) {
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(v)));
}

}  // namespace

glm::vec3 Cell::ToRealPos(glm::ivec2 cell) {
    // Row 2 stands at z 2 but row 3 at z 4, which leaves the gap.
    float z = cell.y <= 2 ? static_cast<float>(cell.y) : static_cast<float>(cell.y + 1);
    return {static_cast<float>(cell.x), Y_OFFSET, z};
}

glm::ivec2 Cell::ToXZCellPos(glm::vec3 position) {
    // z 2.5 rounds to 2 and stays row 2; z 3 and z 4.2 both become row 3.
    int32_t r = RoundHalfToEven(position.z);
    // The gap at z 3 belongs to the enemy's front row.
    int32_t row = r > 3 ? r - 1 : r;
    return {RoundHalfToEven(position.x), row};
}

glm::vec3 Cell::ClampPos(glm::vec3 position) {
    return ToRealPos(ToXZCellPos(position));
}

bool Cell::InMyRange(glm::ivec2 cell) {
    const int32_t half = WIDTH / 2;
    return cell.x >= -half && cell.x <= half && cell.y >= 0 && cell.y < HEIGHT / 2;
}

// Built once, on the first call, and shared, so a caller that filters must copy it. The order
// matters: GameManager takes the first free cell.
const std::vector<glm::ivec2>& Cell::AllMyPos() {
    static const std::vector<glm::ivec2> allMyPos = [] {
        std::vector<glm::ivec2> cells;
        for (int32_t y = 0; y < HEIGHT / 2; ++y) {
            for (int32_t x = WIDTH / 2; x >= -(WIDTH / 2); --x) {
                cells.emplace_back(x, y);
            }
        }
        return cells;
    }();
    return allMyPos;
}

const std::vector<glm::ivec2>& Cell::AllEnemyPos() {
    static const std::vector<glm::ivec2> allEnemyPos = [] {
        std::vector<glm::ivec2> cells;
        for (glm::ivec2 c : AllMyPos()) {
            cells.emplace_back(c.x, c.y + HEIGHT / 2);
        }
        return cells;
    }();
    return allEnemyPos;
}
