/*
 * Checks the list of living units in Monster::All and what is built on it: lookup by cell, saving
 * the army and the outcome of a drag. Cells are worked out from a unit's current position, so
 * moving a unit is enough to change where it is found. A drag is a MoveByMouse followed by a
 * Release that is given the starting point, and the release picks the outcome from the cell the
 * unit is then over. Creation order matters throughout, for lookups as well as for the saved list.
 */
#include <gtest/gtest.h>

#include "UnitScene.h"
#include "platform/graphics/Outline.h"
#include "player/UserData.h"
#include "units/ActionController.h"
#include "units/MeleeHero.h"
#include "units/RangedHero.h"

namespace {

class RegistryTest : public UnitScene {
protected:
    // Three looks make level 2 the top level, which the refused merge below depends on.
    platform::TemplateRef melee = TestLooks::Unit<MeleeHero>("Melee", 3, LookOptions{});
    platform::TemplateRef ranged = TestLooks::Unit<RangedHero>(
        "Ranged", 3, LookOptions{}, [](platform::SceneObject&, Monster& m) {
            // One entry per look keeps the mismatch warning away; the entries can stay empty
            // because nothing is fired here.
            static_cast<RangedHero&>(m).customDatas.resize(3);
        });

    // Loads again on each call, so the checks see what is stored and not an older copy.
    static std::vector<MonsterIngameData> Saved() { return UserData::Load()->units; }
};

}  // namespace

TEST_F(RegistryTest, UnitsRegisterInCreationOrderWithTheBarHiddenAndLeaveWhenDestroyed) {
    auto& a = Spawn(melee, {0, 0, 0}, 0, false);
    auto& b = Spawn(melee, {1, 0, 0}, 0, false);
    ASSERT_EQ(Monster::All.size(), 2u);
    EXPECT_EQ(Monster::All[0].Get(), &a);
    EXPECT_EQ(Monster::All[1].Get(), &b);
    EXPECT_FALSE(a.rootBar->ActiveSelf());
    a.sceneObject().Destroy();
    EXPECT_EQ(Monster::All.size(), 2u);  // until the end of the frame
    Step();
    ASSERT_EQ(Monster::All.size(), 1u);
    EXPECT_EQ(Monster::All[0].Get(), &b);
}

TEST_F(RegistryTest, GetMonsterFindsTheFirstCreatedOnACellAndCanIgnoreOne) {
    auto& first = Spawn(melee, {0, 0, 2}, 0, false);
    // Both 0.3 and 2.2 round down, which gives cell (0, 2) although the unit is off its centre.
    auto& dragged = Spawn(melee, {0.3f, 0, 2.2f}, 0, false);  // over the same cell
    EXPECT_EQ(first.XZCellPos(), glm::ivec2(0, 2));
    EXPECT_EQ(dragged.XZCellPos(), glm::ivec2(0, 2));
    EXPECT_EQ(Monster::GetMonster({0, 2}).Get(), &first);
    // Ignoring a unit is how a dragged one can ask who else is on the cell below it.
    EXPECT_EQ(Monster::GetMonster({0, 2}, &first).Get(), &dragged);
    dragged.transform().SetPosition({1, 0, 1});
    EXPECT_FALSE(Monster::GetMonster({0, 2}, &first));
    EXPECT_FALSE(Monster::GetMonster({2, 2}));
}

TEST_F(RegistryTest, CellsAreDerivedFromWhereTheUnitStands) {
    struct Case {
        glm::vec3 at;
        glm::ivec2 cell;
    };
    // The rows fit rounding to the nearest whole number, with halves going to the even one, and
    // then taking 1 off z on the far side. So z 4.5 becomes 4 and then 3, and 5.5 becomes 6 and
    // then 5, while 3.0 stays 3. Taking 1 off before rounding would turn 4.5 into 4.
    for (Case c :
         {Case{{2.5f, 0, 2.5f}, {2, 2}}, Case{{-2.5f, 0, 0}, {-2, 0}}, Case{{0, 0, -0.6f}, {0, -1}},
          Case{{0, 0, 3.0f}, {0, 3}}, Case{{0, 0, 4.5f}, {0, 3}}, Case{{0, 0, 5.5f}, {0, 5}},
          Case{{1, 0, 5}, {1, 4}}, Case{{0, 0, 7}, {0, 6}}}) {
        auto& unit = Spawn(melee, c.at, 0, false);
        EXPECT_EQ(unit.XZCellPos(), c.cell) << c.at.x << "," << c.at.z;
    }
}

TEST_F(RegistryTest, SavingTheArmyStoresThePlayersUnitsInCreationOrder) {
    // Enemies are mixed in between the player's units to show that they are skipped without
    // disturbing the order.
    Spawn(melee, {0, 0, 4}, 0, true);
    Spawn(ranged, {-1, 0, 0}, 2, false);
    Spawn(melee, {1, 0, 5}, 0, true);
    Spawn(melee, {2, 0, 2}, 1, false);
    Spawn(melee, {0, 0, 6}, 2, true);
    Spawn(melee, {-2, 0, 4}, 0, true);
    Spawn(ranged, {0, 0, 1}, 0, false);
    Spawn(melee, {2, 0, 6}, 0, true);
    auto data = UserData::Load();
    data->coin = 1234;
    // The old record must vanish and the coins must stay: saving the army replaces the unit list
    // and leaves the rest of the data alone.
    data->units = {{MonsterType::Melee, 9, {0, 0}}};
    data->Save();
    Monster::SaveAllMonsterData();
    std::vector<MonsterIngameData> expected = {{MonsterType::Ranged, 2, {-1, 0}},
                                               {MonsterType::Melee, 1, {2, 2}},
                                               {MonsterType::Ranged, 0, {0, 1}}};
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(UserData::Load()->coin, 1234);
}

TEST_F(RegistryTest, DropDecidesMoveSwapMergeOrReturn) {
    auto& a = Spawn(melee, {0, 0, 2}, 0, false);
    auto& b = Spawn(melee, {1, 0, 2}, 0, false);
    auto& c = Spawn(ranged, {2, 0, 0}, 0, false);
    auto& top = Spawn(melee, {-2, 0, 0}, 2, false);
    auto& top2 = Spawn(melee, {-1, 0, 0}, 2, false);

    // Onto a free cell: snapped to its centre.
    auto* outline = a.AC()->GetComponent<platform::Outline>();
    a.MoveByMouse({0.2f, 0, 1.1f});
    EXPECT_TRUE(outline->Enabled());
    // The argument is the place to return to, not the drop point; that is the unit's current
    // position, here (0.2, 1.1), which snaps to (0, 1).
    a.Release({0, 0, 2});
    EXPECT_FALSE(outline->Enabled());
    EXPECT_EQ(a.transform().Position(), glm::vec3(0, 0, 1));

    // Outside the player's half: back to where it was picked up, nothing saved.
    UserData::Load()->units.clear();
    b.MoveByMouse({1, 0, 4.2f});
    b.Release({1, 0, 2});
    EXPECT_EQ(b.transform().Position(), glm::vec3(1, 0, 2));

    // Onto another kind: the two swap.
    c.MoveByMouse({1.1f, 0, 1.9f});
    // Dropped over cell (1, 2), where b stands, so b is sent to the start point passed here.
    c.Release({2, 0, 0});
    EXPECT_EQ(c.transform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(b.transform().Position(), glm::vec3(2, 0, 0));

    // Onto an equal unit at the top level: refused, back to the start.
    top.MoveByMouse({-1, 0, 0});
    top.Release({-2, 0, 0});
    EXPECT_EQ(top.transform().Position(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(top2.Level(), 2);
    EXPECT_EQ(Monster::All.size(), 5u);
    // Neither the swap nor the refusal has touched the coin display; the merge below is the first
    // to do so.
    EXPECT_EQ(context->coinRefreshes, 0);

    // Onto an equal unit: merged, the dragged one is gone at once.
    platform::Ref<Monster> dragged(&b);
    b.MoveByMouse({0, 0, 1});
    // The start is (2, 0, 0) since the swap. The unit already on the cell survives and gains the
    // level, while the dragged one leaves the list before its object is destroyed at the end of
    // the frame.
    b.Release({2, 0, 0});
    EXPECT_EQ(a.Level(), 1);
    EXPECT_EQ(Monster::All.size(), 4u);
    EXPECT_EQ(Monster::GetMonster({0, 1}).Get(), &a);
    EXPECT_EQ(context->coinRefreshes, 1);
    Step();
    EXPECT_FALSE(dragged);

    // The test does not save by itself, so this list was written by the drop. It follows creation
    // order without the merged unit.
    std::vector<MonsterIngameData> expected = {{MonsterType::Melee, 1, {0, 1}},
                                               {MonsterType::Ranged, 0, {1, 2}},
                                               {MonsterType::Melee, 2, {-2, 0}},
                                               {MonsterType::Melee, 2, {-1, 0}}};
    EXPECT_EQ(Saved(), expected);
}
