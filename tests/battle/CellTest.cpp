/*
 * Pins down how world points map to grid cells and how the camera's angle follows the screen's
 * shape. Columns run from -2 to 2; rows 0 to 2 are the player's and rows 3 to 5 the enemy's. A gap
 * one unit wide separates the halves, so row 2 lies at z 2 but row 3 at z 4.
 */
#include "battle/Cell.h"

#include <gtest/gtest.h>

#include "battle/FixWidthCamera.h"

namespace {

TEST(CellTest, WorldToCellRoundsHalvesToEvenAndGivesTheGapToTheEnemy) {
    struct Case {
        glm::vec3 world;
        glm::ivec2 cell;
        bool mine;
    };
    for (const Case& c : {
             // z is rounded first and the gap taken out afterwards: 5.5 rounds to 6 and gives row
             // 5, while 4.5 rounds to 4 and gives row 3. Points off the grid aren't clamped: x 3
             // stays column 3, and InMyRange refuses it.
             Case{{2.5f, 0.0f, 2.5f}, {2, 2}, true},
             Case{{-2.5f, 0.0f, 0.0f}, {-2, 0}, true},
             Case{{0.0f, 0.0f, -0.6f}, {0, -1}, false},
             Case{{0.0f, 0.0f, -0.5f}, {0, 0}, true},
             Case{{0.0f, 0.0f, 2.3f}, {0, 2}, true},
             Case{{0.0f, 0.0f, 2.6f}, {0, 3}, false},
             Case{{0.0f, 0.0f, 3.0f}, {0, 3}, false},
             Case{{0.0f, 0.0f, 3.5f}, {0, 3}, false},
             Case{{0.0f, 0.0f, 4.5f}, {0, 3}, false},
             Case{{0.0f, 0.0f, 5.5f}, {0, 5}, false},
             Case{{0.0f, 0.0f, 7.0f}, {0, 6}, false},
             Case{{3.0f, 0.0f, 0.0f}, {3, 0}, false},
         }) {
        glm::ivec2 cell = Cell::ToXZCellPos(c.world);
        EXPECT_EQ(cell, c.cell) << c.world.x << ", " << c.world.z;
        EXPECT_EQ(Cell::InMyRange(cell), c.mine) << c.world.x << ", " << c.world.z;
    }
}

TEST(CellTest, CellToWorldAndBackIsTheSameCellEverywhereOnTheGrid) {
    EXPECT_EQ(Cell::ToRealPos({-2, 3}), glm::vec3(-2.0f, 0.0f, 4.0f));
    EXPECT_EQ(Cell::ToRealPos({0, 2}), glm::vec3(0.0f, 0.0f, 2.0f));
    // The point snaps to the centre of its cell: x 1.4 becomes 1, the height is dropped, and z 3.2
    // falls in row 3, whose centre is at 4.
    EXPECT_EQ(Cell::ClampPos({1.4f, 7.0f, 3.2f}), glm::vec3(1.0f, 0.0f, 4.0f));
    for (int y = 0; y < Cell::HEIGHT; ++y) {
        for (int x = -2; x <= 2; ++x) {
            EXPECT_EQ(Cell::ToXZCellPos(Cell::ToRealPos({x, y})), glm::ivec2(x, y));
        }
    }
}

// Within a row x falls from 2 to -2, then the next row follows, so the index is row * 5 + 2 - x:
// cell (2, 1) is number 5.
TEST(CellTest, PlayerCellsRunFromTheBackRightCorner) {
    const std::vector<glm::ivec2>& mine = Cell::AllMyPos();
    ASSERT_EQ(mine.size(), 15u);
    EXPECT_EQ(mine[0], glm::ivec2(2, 0));
    EXPECT_EQ(mine[4], glm::ivec2(-2, 0));
    EXPECT_EQ(mine[5], glm::ivec2(2, 1));
    EXPECT_EQ(mine[14], glm::ivec2(-2, 2));
    const std::vector<glm::ivec2>& enemy = Cell::AllEnemyPos();
    ASSERT_EQ(enemy.size(), 15u);
    EXPECT_EQ(enemy[0], glm::ivec2(2, 3));
    EXPECT_EQ(enemy[14], glm::ivec2(-2, 5));
}

TEST(FixWidthCameraTest, TallScreensWidenTheViewToKeepTheGridWidth) {
    EXPECT_NEAR(FixWidthCamera::VerticalFovFor(0.5625f), 54.0f, 0.1f);
    EXPECT_FLOAT_EQ(FixWidthCamera::VerticalFovFor(0.6f), 50.0f);
    // The argument is width over height, so a smaller value means a taller screen and must give a
    // larger angle.
    EXPECT_GT(FixWidthCamera::VerticalFovFor(0.46f), FixWidthCamera::VerticalFovFor(0.5625f));
}

}  // namespace
