/*
 * Drives drag and drop with the scripted pointer in the real game scene, and compares the units on
 * their cells with the stored army and the interface. A test builds a record with Army, passes it
 * to Start, drags, and reads the result back through StoredArmy. Table tests tear the scene down
 * after each case, so that the next Start gets a new engine.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Cell.h"
#include "battle/Grabber.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/log/Log.h"
#include "support/Records.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace {

using DragTest = GameSceneFixture;

using testsupport::Unit;

// Past the first level, whose tutorial locks dragging until its step comes.
UserData Army(std::vector<MonsterIngameData> units) {
    return testsupport::Saved(1, 50, std::move(units));
}

// Closes the store and resets the local data before loading, so the tests compare what was stored
// and not what the scene holds.
std::vector<MonsterIngameData> StoredArmy() {
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    return UserData::Load()->units;
}

TEST_F(DragTest, DropsMoveSwapOrMerge) {
    const MonsterIngameData m2{MonsterType::Melee, 2, MyVector2Int(-2, 2)};
    struct Case {
        const char* name;
        MonsterIngameData target;  // none when level < 0
        glm::ivec2 dropCell;
        // Expected afterwards.
        size_t units;
        MonsterIngameData atStart;  // what stands on (-2, 2); level < 0: nothing
        MonsterIngameData atDrop;
    };
    // Level -1 marks an absent unit. Its kind and cell are never used, because the set-up and the
    // checks look at the level first.
    const MonsterIngameData none{MonsterType::Melee, -1, MyVector2Int(0, 0)};
    // A swap exchanges the two cells and keeps both units. The equal pair of level 2 becomes one
    // unit of level 3 on the drop cell, so the count falls from 2 to 1.
    for (const Case& c : {
             Case{"empty cell", none, {1, 1}, 1, none, Unit(MonsterType::Melee, 2, 1, 1)},
             Case{"other kind",
                  Unit(MonsterType::Ranged, 2, 0, 1),
                  {0, 1},
                  2,
                  Unit(MonsterType::Ranged, 2, -2, 2),
                  Unit(MonsterType::Melee, 2, 0, 1)},
             Case{"other level",
                  Unit(MonsterType::Melee, 3, 0, 1),
                  {0, 1},
                  2,
                  Unit(MonsterType::Melee, 3, -2, 2),
                  Unit(MonsterType::Melee, 2, 0, 1)},
             Case{"equal",
                  Unit(MonsterType::Melee, 2, 0, 1),
                  {0, 1},
                  1,
                  none,
                  Unit(MonsterType::Melee, 3, 0, 1)},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<MonsterIngameData> army = {m2};
        if (c.target.level >= 0) {
            army.push_back(c.target);
        }
        Start(Army(army));
        // Emptied by hand, so that text found after the drag proves the counter was written again.
        UIManager::I()->coinText->text.clear();
        DragCell({-2, 2}, c.dropCell);
        std::vector<MonsterIngameData> stored = StoredArmy();
        EXPECT_EQ(stored.size(), c.units);
        // Each expected unit is looked up in the scene by its cell and in the store as a whole
        // record, so a move that is shown but not saved fails.
        for (const MonsterIngameData& expect : {c.atStart, c.atDrop}) {
            if (expect.level < 0) {
                continue;
            }
            platform::Ref<Monster> u = UnitAt(expect.xzPos);
            ASSERT_TRUE(u) << expect.xzPos.x << "," << expect.xzPos.y;
            EXPECT_EQ(u->Type(), expect.type);
            EXPECT_EQ(u->Level(), expect.level);
            EXPECT_NE(std::find(stored.begin(), stored.end(), expect), stored.end());
        }
        if (c.atStart.level < 0) {
            EXPECT_FALSE(UnitAt({-2, 2}));
        }
        // Converted to std::string because == on two C strings would compare addresses.
        bool merged = std::string(c.name) == "equal";
        EXPECT_EQ(UIManager::I()->coinText->text.empty(), !merged)
            << "the HUD refreshes after a merge";
        // Next case in a fresh scene.
        TearDownScene();
    }
}

TEST_F(DragTest, DropsOffTheHalfReturnAndSaveNothing) {
    Start(Army({Unit(MonsterType::Melee, 0, 0, 2), Unit(MonsterType::Melee, 0, -1, 1)}));
    // Ruin the stored army: a save would write it back.
    platform::Ref<Monster> unit = UnitAt({-1, 1});
    // Cells map to world x and z one to one. The first two drops land on the enemy's rows 3 and 5,
    // and z -1.5 lies below the player's lowest row, 0.
    for (glm::vec3 drop :
         {glm::vec3(0.0f, 0.0f, 3.0f), glm::vec3(1.0f, 0.0f, 5.0f), glm::vec3(0.0f, 0.0f, -1.5f)}) {
        UserData changed = Army({});
        changed.Save();
        Drag(Cell::ToRealPos({-1, 1}), drop);
        // The next pass picks the unit up from this same cell, so its return is also what makes
        // the loop work.
        EXPECT_EQ(unit->XZCellPos(), glm::ivec2(-1, 1)) << drop.z;
        EXPECT_TRUE(StoredArmy().empty()) << "nothing was saved for a drop at z " << drop.z;
    }
}

TEST_F(DragTest, AMergeAtTheTopLevelIsRefusedAndTheUnitGoesBack) {
    // Levels run from 0 to 13, so merging this pair would need a level 14.
    Start(Army({Unit(MonsterType::Melee, 13, 0, 2), Unit(MonsterType::Melee, 13, -1, 1)}));
    platform::LogCapture log;
    DragCell({-1, 1}, {0, 2});
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Max level"));
    ASSERT_TRUE(UnitAt({-1, 1}));
    EXPECT_EQ(UnitAt({-1, 1})->Level(), 13);
    EXPECT_EQ(UnitAt({0, 2})->Level(), 13);
    EXPECT_EQ(StoredArmy().size(), 2u);
    EXPECT_EQ(NewUnitPopup::I()->ShowCount(), 0);
}

TEST_F(DragTest, TheNewUnitPopupPresentsOnlyLevelsNoOtherSavedUnitHas) {
    struct Case {
        const char* name;
        std::vector<MonsterIngameData> others;
        MonsterType type;
        int level;  // of the pair being merged
        bool shown;
    };
    // Case names count levels from 1 and the fields from 0: "first ranged level 2" merges two
    // units of level 0 into level 1. In the last case no other unit has the new level, yet the
    // popup stays closed.
    for (const Case& c : {
             Case{"first ranged level 2", {}, MonsterType::Ranged, 0, true},
             Case{"ranged level 2 known",
                  {Unit(MonsterType::Ranged, 1, 2, 0)},
                  MonsterType::Ranged,
                  0,
                  false},
             Case{"known only by the other kind",
                  {Unit(MonsterType::Melee, 5, 2, 0)},
                  MonsterType::Ranged,
                  0,
                  true},
             Case{
                 "melee level 3", {Unit(MonsterType::Melee, 1, 2, 0)}, MonsterType::Melee, 1, true},
             Case{"melee level 2 opens nothing", {}, MonsterType::Melee, 0, false},
         }) {
        SCOPED_TRACE(c.name);
        std::vector<MonsterIngameData> army = c.others;
        army.push_back(Unit(c.type, c.level, 0, 1));
        army.push_back(Unit(c.type, c.level, -1, 1));
        Start(Army(army));
        DragCell({-1, 1}, {0, 1});
        ASSERT_TRUE(UnitAt({0, 1}));
        // The merge must have happened, or the cases that expect no popup would pass for the wrong
        // reason.
        ASSERT_EQ(UnitAt({0, 1})->Level(), c.level + 1);
        EXPECT_EQ(NewUnitPopup::I()->IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(NewUnitPopup::I()->ShownType(), c.type);
            EXPECT_EQ(NewUnitPopup::I()->ShownLevel(), c.level + 1);
        }
        TearDownScene();
    }
}

// The target cell glows under the dragged unit while it is held, and only then.
TEST_F(DragTest, TheHeldUnitsCellIsHighlighted) {
    Start(Army({Unit(MonsterType::Melee, 0, 0, 2)}));
    platform::Ref<platform::SceneObject> highlight =
        engine().ActiveScene().FindRoot("CellCursor")->ref();
    ASSERT_FALSE(highlight->GetComponentsInChildren<platform::MeshRenderer>(true).empty());
    EXPECT_FALSE(highlight->ActiveInHierarchy());
    platform::Camera* camera = platform::Camera::Main(engine());
    // Uses the same 0.3 offset as the fixture's Drag. The pointer is moved by hand here because
    // Drag also releases it, and the highlight has to be checked while the unit is held.
    auto screen = [camera](glm::ivec2 cell) {
        glm::vec3 p = Cell::ToRealPos(cell) + glm::vec3(0.0f, 0.0f, 0.3f);
        glm::vec3 s = camera->WorldToScreenPoint(p).value();
        return glm::vec2(s.x, s.y);
    };
    driver->PointerDown(screen({0, 2}));
    driver->Step();
    driver->PointerMove(screen({-2, 1}));
    driver->Step();
    EXPECT_TRUE(highlight->ActiveInHierarchy());
    const glm::vec3 at = highlight->transform().Position();
    EXPECT_NEAR(at.x, -2.0f, 0.01f);
    EXPECT_NEAR(at.z, 1.0f, 0.01f);
    EXPECT_GT(at.y, 0.0f) << "over the grid markings";
    driver->PointerUp(screen({-2, 1}));
    driver->Step();
    EXPECT_FALSE(highlight->ActiveInHierarchy());
    EXPECT_TRUE(UnitAt({-2, 1}));
}

TEST_F(DragTest, NoDragDuringTheFightOrWhileTheTutorialHoldsTheInput) {
    Start(Army({Unit(MonsterType::Melee, 0, 0, 2), Unit(MonsterType::Melee, 0, -1, 1)}));
    // Set by hand in place of the tutorial. It has to be cleared before the fight part, or the
    // lock and not the stage could be what refuses the second drag.
    Grabber::lockMove = true;
    DragCell({-1, 1}, {0, 2});
    // The two units are equal, so an accepted drag would merge them and leave one.
    EXPECT_EQ(Units(false).size(), 2u);
    EXPECT_TRUE(UnitAt({-1, 1}));
    Grabber::lockMove = false;
    game().StartFight();
    DragCell({-1, 1}, {0, 2});
    EXPECT_EQ(Units(false).size(), 2u);
    EXPECT_EQ(StoredArmy().size(), 2u);
}

}  // namespace
