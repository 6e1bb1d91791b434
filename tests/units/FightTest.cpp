/*
 * Plays fights between spawned units and checks targets, walking, damage, fury, skills and death.
 * StartFight makes a unit look for the nearest living opponent, walk into range if it is a melee
 * unit, and attack. Hits arrive through TakeDamage, which lowers the hit points and, at zero, runs
 * the death steps and asks the context to check for the end of the level. Units stay listed in
 * Monster::All until their object is destroyed, so dead bodies still count there. Time moves only
 * through Step and StepSeconds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "UnitScene.h"
#include "platform/graphics/WorldImage.h"
#include "sheets/MeleeDataSheet.h"
#include "units/ActionController.h"
#include "units/MeleeHero.h"
#include "units/MeleeSuperHero.h"
#include "units/RangedHero.h"

namespace {

// The stage numbers checked here are 1 for walking, 2 for attacking, 3 for the skill, 4 for
// victory and 5 for death.
class FightTest : public UnitScene {
protected:
    platform::TemplateRef melee = TestLooks::Unit<MeleeHero>("Melee", 3, LookOptions{});

    // A fixed attack range and speed, as a template would set them.
    platform::TemplateRef Walker(float speed, float range) {
        // The values are captured by copy, so the setup does not depend on this call's arguments
        // still being there when it runs.
        return TestLooks::Unit<MeleeHero>("Walker", 3, LookOptions{},
                                          [speed, range](platform::SceneObject&, Monster& m) {
                                              m.speed = speed;
                                              m.attackRange = range;
                                          });
    }
};

}  // namespace

TEST_F(FightTest, TargetIsTheNearestLivingOpponentAndTiesGoToTheFirstCreated) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> enemies;  // in creation order
        int killed;                      // index of an enemy dead before the fight, or -1
        int expected;
    };
    std::vector<Case> cases = {
        {"equal distance: first created", {{-1, 0, 4}, {1, 0, 4}}, -1, 0},
        {"equal distance, other order", {{1, 0, 4}, {-1, 0, 4}}, -1, 0},
        {"a nearer one created later", {{0, 0, 6}, {1, 0, 4}}, -1, 1},
        {"the nearest is dead", {{0, 0, 4}, {2, 0, 5}}, 0, 1},
    };
    // All cases share one scene, so each has to remove its units. A survivor would be a candidate
    // target for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Monster*> enemies;
        for (glm::vec3 p : c.enemies) {
            enemies.push_back(&Spawn(melee, p, 0, true));
        }
        // A unit of the player's own side nearer than any enemy is never chosen.
        Spawn(melee, {0, 0, 1}, 0, false);
        auto& unit = Spawn(melee, {0, 0, 2}, 0, false);
        if (c.killed >= 0) {
            // Far more than a level 0 unit has. The body stays in Monster::All, so the search
            // itself has to pass over it.
            enemies[static_cast<size_t>(c.killed)]->TakeDamage(100000);
        }
        unit.StartFight();  // a player's melee unit chooses in this very frame
        EXPECT_EQ(unit.Target().Get(), enemies[static_cast<size_t>(c.expected)]);
        for (const auto& u : Monster::All) {
            u->sceneObject().Destroy();
        }
        // Destroyed units leave the list by the next frame. The check after it stops the test
        // before a leftover can spoil the next case.
        Step();
        ASSERT_TRUE(Monster::All.empty());
    }
}

TEST_F(FightTest, StartsAreStaggeredBySideAndKind) {
    auto ranged = TestLooks::Unit<RangedHero>("Ranged", 3, LookOptions{},
                                              [](platform::SceneObject&, Monster& m) {
                                                  // Ranged units need an entry for each of the levels
                                                  // 0 to 2; the entries stay empty because no shot
                                                  // matters here.
                                                  static_cast<RangedHero&>(m).customDatas.resize(3);
                                              });
    auto& playerMelee = Spawn(melee, {0, 0, 2}, 0, false);
    auto& playerRanged = Spawn(ranged, {0, 0, 0}, 0, false);
    auto& enemyMelee = Spawn(melee, {0, 0, 4}, 0, true);
    auto& enemyRanged = Spawn(ranged, {0, 0, 6}, 0, true);
    std::vector<Monster*> order = {&playerMelee, &playerRanged, &enemyMelee, &enemyRanged};
    for (Monster* u : order) {
        ASSERT_TRUE(u->levelGO->ActiveSelf());
        u->StartFight();
        EXPECT_FALSE(u->levelGO->ActiveSelf());
    }
    // The place in the list is the delay in frames: the player's melee unit starts at once, its
    // ranged unit one frame later, the enemy's melee two and the enemy's ranged three. A visible
    // health bar marks the start.
    for (size_t frame = 0; frame < order.size(); ++frame) {
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i]->rootBar->ActiveSelf(), i <= frame) << "frame " << frame;
        }
        Step();
    }
}

TEST_F(FightTest, MeleeWalksIntoRangeAtItsSpeedAndThenStaysWhileTheTargetLives) {
    auto& enemy = Spawn(melee, {0, 0, 5}, 0, true);
    auto& unit = Spawn(Walker(2.0f, 1.0f), {0, 0, 2}, 0, false);
    unit.StartFight();
    Step();  // the first frame holds one physics step of 0.02 s at most
    float walked = unit.transform().Position().z - 2.0f;
    EXPECT_GT(walked, 0.0f);
    EXPECT_LE(walked, 2.0f * 0.02f + 1e-5f);
    EXPECT_EQ(Stage(unit), 1);  // walking
    // The gap is 3 and the range 1, so 2 units of walking at speed 2 take about 1 s. That leaves
    // time to stop and begin the attack.
    StepSeconds(1.5);
    float distance = glm::distance(unit.transform().Position(), enemy.transform().Position());
    EXPECT_LE(distance, 1.0f);
    // One physics step covers 2.0 * 0.02 = 0.04, so the unit stops between 0.96 and 1.0 from the
    // target.
    EXPECT_GT(distance, 1.0f - 2.0f * 0.02f - 1e-5f);  // stopped at the first step in range
    EXPECT_EQ(Stage(unit), 2);                         // attacking
    // The target walks away: the unit stands and its hits still land.
    glm::vec3 stood = unit.transform().Position();
    // About 5 units away now, far outside the range of 1. Range matters for walking up, not for an
    // attack already under way.
    enemy.transform().SetPosition({0, 0, 9});
    int64_t hpBefore = enemy.Hp();
    StepSeconds(1.0);
    EXPECT_EQ(unit.transform().Position(), stood);
    EXPECT_LT(enemy.Hp(), hpBefore);
    // Facing follows the target.
    EXPECT_GT(unit.AC()->transform().Forward().z, 0.99f);
}

TEST_F(FightTest, RangedUnitAttacksFromItsCellAtAnyDistance) {
    auto ranged = TestLooks::Unit<RangedHero>("Ranged", 3, LookOptions{},
                                              [](platform::SceneObject&, Monster& m) {
                                                  static_cast<RangedHero&>(m).customDatas.resize(3);
                                              });
    Spawn(melee, {0, 0, 6}, 0, true);
    auto& unit = Spawn(ranged, {0, 0, 0}, 0, false);
    unit.StartFight();
    Step(3);
    // The enemy is 6 units off and no range was set, yet the unit attacks without leaving its
    // place.
    EXPECT_EQ(unit.transform().Position(), glm::vec3(0, 0, 0));
    EXPECT_EQ(Stage(unit), 2);
}

TEST_F(FightTest, DamageFillsTheBarAndDeathHidesItStopsTheFightAndRemovesTheUnitAfterTenSeconds) {
    auto& enemy = Spawn(melee, {0, 0, 4}, 1, true);  // 120 hit points
    auto& unit = Spawn(melee, {0, 0, 3}, 0, false);
    unit.StartFight();
    enemy.StartFight();
    Step(3);
    ASSERT_TRUE(enemy.rootBar->ActiveSelf());
    enemy.TakeDamage(20);
    // Two hits in the same frame both count: 120 - 20 - 30 = 70, with one hit sound each.
    enemy.TakeDamage(30);
    EXPECT_EQ(enemy.Hp(), 70);
    EXPECT_NEAR(enemy.healthBar->fillAmount, 70.0f / 120.0f, 1e-6f);
    EXPECT_EQ(context->Count(context->hit), 2u);
    // Hit effects stand 0.8 up and 0.2 towards the player's side of an enemy.
    ASSERT_GE(pool->sceneObject().ChildCount(), 1u);
    // The enemy stands at z = 4, so the effect belongs at height 0.8 and z = 4 - 0.2 = 3.8.
    EXPECT_EQ(pool->sceneObject().Child(0).transform().Position(), glm::vec3(0, 0.8f, 3.8f));
    context->sounds.clear();
    // Only 70 points are left, so the rest of the 500 is lost and the value stops at 0. The deadly
    // blow plays the hit sound as well as the death sound.
    enemy.TakeDamage(500);
    EXPECT_EQ(enemy.Hp(), 0);
    EXPECT_FALSE(enemy.rootBar->ActiveSelf());
    EXPECT_EQ(Stage(enemy), 5);
    EXPECT_EQ(context->endgameChecks, 1);
    EXPECT_EQ(context->Count(context->hit), 1u);
    EXPECT_EQ(context->Count(context->die), 1u);
    EXPECT_FALSE(unit.TargetOK());  // the body still lies there
    // This reference does not keep the unit alive: it turns empty when the object is destroyed,
    // which a plain pointer could not show.
    platform::Ref<Monster> body(&enemy);
    StepSeconds(9.9);
    ASSERT_TRUE(body);
    EXPECT_EQ(Monster::All.size(), 2u);
    // A dead unit never hits back or acts again: its fight is stopped.
    EXPECT_EQ(unit.Hp(), MeleeHp(0));
    // 9.9 + 0.2 = 10.1 s after the death, just past the ten seconds a body stays.
    StepSeconds(0.2);
    EXPECT_FALSE(body);
    EXPECT_EQ(Monster::All.size(), 1u);
    // The survivor found nobody and celebrates.
    EXPECT_EQ(Stage(unit), 4);
}

// Extreme sheet values: hit points at the 64-bit limit, damage at the 32-bit limits.
TEST_F(FightTest, TheDamageStepSaturatesAndNeverRaisesHitPoints) {
    // Changes a copy and installs it before anything is spawned, because units take their hit
    // points from the table in use at that time.
    auto table = std::make_shared<MeleeDataSheet::Dictionary>(*MeleeDataSheet::GetDictionary());
    (*table)[0].hp = Tabulix::EncryptedLong(INT64_MAX);
    (*table)[1].hp = Tabulix::EncryptedLong(5);
    MeleeDataSheet::SetDictionary(table);
    auto& tough = Spawn(melee, {0, 0, 3}, 0, true);
    ASSERT_EQ(tough.Hp(), INT64_MAX);
    // Subtracting a negative amount would raise the hit points, here past the 64-bit limit.
    // INT32_MIN also has no positive counterpart in 32 bits, so turning its sign round is no way
    // out.
    tough.TakeDamage(INT32_MIN);
    EXPECT_EQ(tough.Hp(), INT64_MAX);
    tough.TakeDamage(0);
    EXPECT_EQ(tough.Hp(), INT64_MAX);
    tough.TakeDamage(INT32_MAX);
    // Must be exact to the last point: a double cannot hold numbers of this size exactly and would
    // round the result.
    EXPECT_EQ(tough.Hp(), INT64_MAX - INT32_MAX);
    EXPECT_GT(tough.healthBar->fillAmount, 0.99f);

    auto& weak = Spawn(melee, {1, 0, 3}, 1, true);
    weak.TakeDamage(-100);
    EXPECT_EQ(weak.Hp(), 5);
    // 5 - 2147483647 is far below zero; the result has to stop at 0 and still count as one death.
    weak.TakeDamage(INT32_MAX);
    EXPECT_EQ(weak.Hp(), 0);
    // Only the weak unit died. The harmless hits on both units must not ask for an end check.
    EXPECT_EQ(context->endgameChecks, 1);
}

TEST_F(FightTest, HitOnADeadUnitPlaysNothingAndRunsTheDeathStepsAgain) {
    auto& unit = Spawn(melee, {0, 0, 3}, 0, true);
    unit.TakeDamage(1000);
    context->sounds.clear();
    // A dead unit can be hit again, for instance by a blow already on its way. No hit sound
    // follows, but the end of the level is checked a second time.
    unit.TakeDamage(5);
    EXPECT_EQ(unit.Hp(), 0);
    EXPECT_EQ(context->Count(context->hit), 0u);
    EXPECT_EQ(context->endgameChecks, 2);
    // The body still goes 10 s after the first death, not later.
    platform::Ref<Monster> body(&unit);
    StepSeconds(10.05);
    EXPECT_FALSE(body);
}

TEST_F(FightTest, EachAttackGathersFuryWithoutReachingTheSkill) {
    auto& enemy = Spawn(melee, {0, 0, 4}, 2, true);
    auto& unit = Spawn(melee, {0, 0, 3}, 0, false);
    unit.StartFight();
    ASSERT_TRUE(unit.TargetOK());
    // Calls the hit moment directly, without stepping the clock, so exactly four blows land and no
    // animation adds another.
    for (int i = 0; i < 4; ++i) {
        unit.OnAttack();
    }
    // Each attack adds a random amount between the two limits, so only the range of the sum can be
    // checked.
    EXPECT_GE(unit.Fury(), 4 * Monster::FURY_PER_ATTACK_MIN);
    EXPECT_LE(unit.Fury(), 4 * Monster::FURY_PER_ATTACK_MAX);
    EXPECT_EQ(enemy.Hp(), MeleeHp(2) - 4 * MeleeDamage(0));
    EXPECT_NE(Stage(unit), 3);
    // Using the skill spends all the fury gathered so far.
    unit.OnSkill();
    EXPECT_EQ(unit.Fury(), 0);
}

TEST_F(FightTest, SuperHeroSkillHitsThreeTimesAndResumesWhatItWasShowing) {
    LookOptions super;
    super.driver = DriverKind::SuperHero;
    auto templ =
        TestLooks::Unit<MeleeSuperHero>("Super", 3, super, [](platform::SceneObject&, Monster& m) {
            m.speed = 1.0f;
            m.attackRange = 1.0f;
        });
    auto& enemy = Spawn(melee, {0, 0, 6}, 2, true);
    auto& unit = Spawn<MeleeSuperHero>(templ, {0, 0, 2}, 0, false);
    unit.StartFight();
    Step(2);
    ASSERT_TRUE(unit.IsMoving());
    // Ordered by hand in the middle of the walk, so the test does not have to wait for fury to
    // fill.
    unit.AC()->Skill();
    EXPECT_EQ(Stage(unit), 3);
    StepSeconds(0.25);
    EXPECT_EQ(enemy.Hp(), MeleeHp(2));  // the blow lands 0.3 s in
    StepSeconds(0.1);
    // One blow of the skill takes three times the normal damage, though the unit is still outside
    // its range of 1.
    EXPECT_EQ(enemy.Hp(), MeleeHp(2) - 3 * MeleeDamage(0));
    EXPECT_EQ(Stage(unit), 1);  // still walking
    // From z = 2 to within 1 of the enemy at z = 6 are 3 units, about 3 s at speed 1. Together
    // with the time already spent, that is enough to arrive.
    StepSeconds(3.0);
    ASSERT_FALSE(unit.IsMoving());
    int64_t before = enemy.Hp();
    unit.AC()->Skill();
    StepSeconds(0.35);
    // Normal attacks may also land in these 0.35 s, so three times the damage is the least that
    // must be missing, not the exact amount.
    EXPECT_LE(enemy.Hp(), before - 3 * MeleeDamage(0));
    EXPECT_EQ(Stage(unit), 2);  // attacking again
}

TEST_F(FightTest, MeleeFightIsPlayedToItsEndOnTheVirtualClock) {
    // Three against three; the player's side is one level stronger.
    std::vector<Monster*> mine;
    std::vector<Monster*> theirs;
    for (int x = -1; x <= 1; ++x) {
        mine.push_back(&Spawn(melee, {x, 0, 2}, 1, false));
        theirs.push_back(&Spawn(melee, {x, 0, 4}, 0, true));
    }
    double endedAt = -1.0;
    // Runs at each death. The dying unit must already be at 0 hit points by then, or the third
    // death would not show that a side is gone.
    context->onCheckEndgame = [&] {
        bool mineAlive = false;
        bool theirsAlive = false;
        for (const auto& u : Monster::All) {
            // The list holds references that can be empty, so each is tested before use. Bodies
            // are still listed, which is why hit points decide and not presence.
            if (u && u->Hp() > 0) {
                (u->IsEnemy() ? theirsAlive : mineAlive) = true;
            }
        }
        // The first moment with a side wiped out is kept; a later check must not move it.
        if (endedAt < 0.0 && !(mineAlive && theirsAlive)) {
            endedAt = engine().time().time();
        }
    };
    for (const auto& u : Monster::All) {
        u->StartFight();
    }
    // At most 3600 frames, so a fight that never ends fails the check below and does not hang the
    // test.
    for (int frame = 0; frame < 60 * 60 && endedAt < 0.0; ++frame) {
        Step();
    }
    ASSERT_GT(endedAt, 0.0) << "the fight never ended";
    EXPECT_EQ(context->endgameChecks, 3);  // one per death
    for (Monster* u : theirs) {
        EXPECT_EQ(u->Hp(), 0);
    }
    int survivors = 0;
    for (Monster* u : mine) {
        survivors += u->Hp() > 0 ? 1 : 0;
    }
    EXPECT_EQ(survivors, 3);
    // Gives the winners time to look for a new target, find none and change to their victory pose.
    StepSeconds(0.5);
    for (Monster* u : mine) {
        EXPECT_EQ(Stage(*u), 4);
        EXPECT_EQ(StateName(*u), "Victory");
    }
    // By now more than ten seconds have passed since the last death, so the three bodies are gone
    // and only the player's units remain.
    StepSeconds(10.0);
    EXPECT_EQ(Monster::All.size(), 3u);
    for (const auto& u : Monster::All) {
        EXPECT_FALSE(u->IsEnemy());
    }
}
