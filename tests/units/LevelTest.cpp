/*
 * Puts units at chosen levels and checks what depends on the level: look scale, facing, label,
 * health, damage, effect, sound and the popup for a newly reached level. A unit holds its current
 * look in AC(), and a level change replaces that look, so the tests fetch AC() again afterwards
 * and keep a Ref when they want to watch the old one go. Destroyed objects linger until a Step
 * ends the frame. The context, pool and log gather side effects over a whole test, so they are
 * compared or cleared between steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UnitScene.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Text3D.h"
#include "platform/graphics/WorldImage.h"
#include "player/UserData.h"
#include "units/ActionController.h"
#include "units/MeleeHero.h"
#include "units/RangedHero.h"

namespace {

class LevelTest : public UnitScene {
protected:
    // One look per level makes 0 to SHEET_LEVELS - 1 the valid range, which the refusal tests
    // below lean on.
    platform::TemplateRef melee = TestLooks::Unit<MeleeHero>("Melee", SHEET_LEVELS, LookOptions{});
};

// Reads x alone to stand for the whole scale; the photo test compares all three axes.
float Scale(const Monster& unit) {
    return unit.AC()->transform().LocalScale().x;
}

}  // namespace

TEST_F(LevelTest, InitTakesLookScaleLabelAndFullStatsOfTheLevel) {
    struct Case {
        int level;
        float scale;
    };
    // Scale grows by 0.05 a level and stops at level 8.
    for (Case c : {Case{0, 0.7f}, Case{1, 0.75f}, Case{5, 0.95f}, Case{8, 1.1f}, Case{12, 1.1f}}) {
        // Level 5 gives 0.7 + 5 * 0.05 = 0.95, while level 12 would give 1.3 without the stop.
        // Units of earlier rounds stay in the scene, but only the new one is read.
        auto& unit = Spawn(melee, {0, 0, 0}, c.level, false);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(unit.Level(), c.level);
        EXPECT_NEAR(Scale(unit), c.scale, 1e-6f);
        // The label counts from one, so level 0 reads "1".
        EXPECT_EQ(unit.levelText->text, std::to_string(c.level + 1));
        EXPECT_EQ(unit.Damage(), MeleeDamage(c.level));
        EXPECT_EQ(unit.Hp(), MeleeHp(c.level));
        EXPECT_EQ(unit.MaxHp(), MeleeHp(c.level));
        EXPECT_EQ(unit.AC()->monster.Get(), &unit);
        EXPECT_TRUE(unit.AC()->sceneObject().IsDescendantOf(unit.sceneObject()));
    }
}

TEST_F(LevelTest, EnemiesFaceThePlayersHalfAtEveryLevelAndHaveARedBar) {
    auto& enemy = Spawn(melee, {0, 0, 4}, 0, true);
    auto& mine = Spawn(melee, {0, 0, 2}, 0, false);
    EXPECT_EQ(enemy.healthBar->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_NE(mine.healthBar->colour, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(enemy.AC()->transform().Forward().z, -1.0f, 1e-5f);
    EXPECT_NEAR(mine.AC()->transform().Forward().z, 1.0f, 1e-5f);
    // A level change brings in a new look with its own transform, so the turn toward the player
    // has to be applied again.
    ASSERT_TRUE(enemy.ChangeLevel(3));
    EXPECT_NEAR(enemy.AC()->transform().Forward().z, -1.0f, 1e-5f);
}

TEST_F(LevelTest, LevelChangeSwapsTheLookAndRestoresFullHealth) {
    auto& unit = Spawn(melee, {0, 0, 0}, 0, false);
    platform::Ref<ActionController> old = unit.AC();
    // Damage comes first so that full health after the level-up proves a refill.
    unit.TakeDamage(40);
    ASSERT_EQ(unit.Hp(), MeleeHp(0) - 40);
    ASSERT_TRUE(unit.LevelUp());
    EXPECT_EQ(unit.Level(), 1);
    EXPECT_EQ(unit.Hp(), MeleeHp(1));
    EXPECT_NE(unit.AC(), old);
    // The old look no longer answers to the unit and is gone by the end of the frame.
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->monster);
    Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(unit.sceneObject().GetComponentsInChildren<ActionController>().size(), 1u);
}

TEST_F(LevelTest, LevelUpShowsEffectAndSoundOnceAndTheTopLevelIsRefused) {
    // Starting two below the count leaves one level to gain: the first LevelUp reaches the top,
    // SHEET_LEVELS - 1, and the second is refused.
    auto& unit = Spawn(melee, {1, 0, 2}, SHEET_LEVELS - 2, false);
    ASSERT_TRUE(unit.LevelUp());
    EXPECT_EQ(context->Count(context->levelUp), 1u);
    EXPECT_EQ(pool->InUse(), 1u);
    // The level-up effect stands at the unit's x, z and the template's own height.
    ASSERT_EQ(pool->sceneObject().ChildCount(), 1u);
    EXPECT_EQ(pool->sceneObject().Child(0).transform().Position(), glm::vec3(1, 0.25f, 2));
    Step();
    // Cleared so that the error found below can come only from the refused call.
    log.Clear();
    EXPECT_FALSE(unit.LevelUp());
    EXPECT_EQ(unit.Level(), SHEET_LEVELS - 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Max level"));
    EXPECT_EQ(context->Count(context->levelUp), 1u);
    EXPECT_FALSE(unit.ChangeLevel(-1));
    EXPECT_EQ(unit.Level(), SHEET_LEVELS - 1);
}

TEST_F(LevelTest, NewUnitPopupOnlyForALevelNoOtherSavedUnitOfTheKindHas) {
    struct Case {
        const char* name;
        std::vector<MonsterIngameData> saved;
        bool popup;
    };
    // The cell {0, 2} matches the spawn point (0, 0, 2) below. That is how a unit's own record is
    // told from the others, so even a record at level 5 on that cell does not hold back the popup
    // for level 1.
    const MonsterIngameData self{MonsterType::Melee, 0, {0, 2}};
    std::vector<Case> cases = {
        {"only itself saved", {self}, true},
        {"another melee at level 1", {self, {MonsterType::Melee, 1, {1, 1}}}, false},
        {"another melee above", {self, {MonsterType::Melee, 4, {1, 1}}}, false},
        {"a ranged unit at level 1", {self, {MonsterType::Ranged, 1, {1, 1}}}, true},
        {"a melee of its old level", {self, {MonsterType::Melee, 0, {1, 1}}}, true},
        {"its own record at a higher level", {{MonsterType::Melee, 5, {0, 2}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = UserData::Load();
        // The popup is decided from the saved list, so it is stored before the level-up; the other
        // units in it are not in the scene.
        data->units = c.saved;
        data->Save();
        context->popups.clear();
        auto& unit = Spawn(melee, {0, 0, 2}, 0, false);
        ASSERT_TRUE(unit.LevelUp());
        if (c.popup) {
            ASSERT_EQ(context->popups.size(), 1u);
            EXPECT_EQ(context->popups[0], std::make_pair(MonsterType::Melee, 1));
        } else {
            EXPECT_TRUE(context->popups.empty());
        }
        // The cell must be free again before the next round spawns there.
        unit.sceneObject().Destroy();
        Step();
    }
}

TEST_F(LevelTest, PrepareToPhotoPosesAtScaleOneWithBarAndLabelHidden) {
    auto& unit = Spawn(melee, {0, 0, 0}, 0, false);
    // The bar starts hidden, so it is shown first; otherwise the check below would pass without
    // the photo pose doing anything.
    unit.SetActiveRootBar(true);
    ASSERT_TRUE(unit.PrepareToPhoto(9));
    EXPECT_EQ(unit.Level(), 9);
    EXPECT_EQ(unit.AC()->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(unit.rootBar->ActiveSelf());
    EXPECT_FALSE(unit.levelGO->ActiveSelf());
    EXPECT_FALSE(unit.PrepareToPhoto(SHEET_LEVELS));
}

TEST_F(LevelTest, RangedUnitWithTooFewProjectileEntriesWarnsAndStillChangesLevel) {
    auto ranged = TestLooks::Unit<RangedHero>(
        "Ranged", SHEET_LEVELS, LookOptions{}, [](platform::SceneObject&, Monster& m) {
            // One entry short of the looks. The counts are compared at spawn and again at the
            // level change, hence one warning and then two.
            static_cast<RangedHero&>(m).customDatas.resize(SHEET_LEVELS - 1);
        });
    auto& unit = Spawn<RangedHero>(ranged, {0, 0, 0}, 0, false);
    EXPECT_EQ(log.Count("Mỗi AC phải tương ứng với 1 customDatas"), 1u);
    ASSERT_TRUE(unit.ChangeLevel(13));
    EXPECT_EQ(unit.Level(), 13);
    EXPECT_EQ(unit.Hp(), RangedHp(13));
    EXPECT_EQ(log.Count("Mỗi AC phải tương ứng với 1 customDatas"), 2u);
}
