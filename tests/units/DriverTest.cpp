/*
 * Checks how a unit's driver, the object behind AC(), turns orders into animation states, sounds
 * and hits. Tests build a template with a chosen driver, spawn units from it and step the clock.
 * They then read the stage, the state name, the hit points and what the fake context has recorded.
 * Some let the animation reach its hit moment, others call OnAttack directly to test one condition
 * at a time. The last test needs no unit: it runs state behaviours on a bare animator.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "UnitScene.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "units/BoolOperator2.h"
#include "units/GenericActionController.h"
#include "units/HeroActionController.h"
#include "units/LongHandMonsterActionController.h"
#include "units/MeleeHero.h"
#include "units/RangedHero.h"
#include "units/ResetTimer.h"
#include "units/SimpleBullet.h"

namespace {

// The opponents come from one shared template. In these tests they are spawned but never started,
// so they don't strike back and hit points change only through the unit under test.
class DriverTest : public UnitScene {
protected:
    platform::TemplateRef enemyTemplate = TestLooks::Unit<MeleeHero>("Enemy", 3, LookOptions{});

    // Despite its name it sets no clips: the drivers get them from GiveSounds after spawning. What
    // it adds is the bullet, and only for ranged kinds.
    template <class Kind>
    platform::TemplateRef WithSounds(const LookOptions& look, platform::TemplateRef bullet = {}) {
        return TestLooks::Unit<Kind>("Unit", 3, look,
                                     [this, bullet](platform::SceneObject&, Monster& m) {
                                         if (auto* r = dynamic_cast<RangedHero*>(&m)) {
                                             // One entry for each of the levels 0 to 2, so a
                                             // ranged unit finds its bullet at any level the
                                             // template has.
                                             r->customDatas.assign(3, {bullet, bullet});
                                         }
                                         (void)this;
                                     });
    }

    // Works on the spawned unit, not on the template, so each new unit needs its own call before
    // it fights. The cast fails for a driver that is not a HeroActionController.
    void GiveSounds(Monster& unit) {
        auto* hero = dynamic_cast<HeroActionController*>(unit.AC().Get());
        ASSERT_NE(hero, nullptr);
        hero->attackSound = attack;
        hero->skillSound = skill;
    }

    FakeBattleContext::Clip attack = FakeBattleContext::MakeClip("attack");
    FakeBattleContext::Clip skill = FakeBattleContext::MakeClip("skill");
};

}  // namespace

TEST_F(DriverTest, MeleeLookSoundsItsAttackAtOnceARangedLookWhenTheShotLeaves) {
    auto bullet = TestLooks::Projectile<SimpleBullet>("shot", 0.01f);
    LookOptions look;  // "OnAttack" 0.3 s into the attack
    auto meleeTemplate = WithSounds<MeleeHero>(look);
    auto rangedTemplate = WithSounds<RangedHero>(look, bullet);
    for (bool isRanged : {false, true}) {
        SCOPED_TRACE(isRanged ? "ranged" : "melee");
        auto& enemy = Spawn(enemyTemplate, {0, 0, 3}, 2, true);
        // Half a unit from the enemy, so both kinds attack at once and no walking time shifts the
        // checks.
        Monster& unit = Spawn(isRanged ? rangedTemplate : meleeTemplate, {0, 0, 2.5f}, 0, false);
        GiveSounds(unit);
        unit.StartFight();
        Step(2);
        ASSERT_TRUE(unit.TargetOK());
        EXPECT_EQ(Stage(unit), 2);
        // Two frames in, the hit moment has not come: the melee sound has already played, the
        // ranged one has not, and no hit points are lost yet.
        EXPECT_EQ(context->Count(attack), isRanged ? 0u : 1u);
        EXPECT_EQ(enemy.Hp(), MeleeHp(2));
        // 0.35 s on top of the two frames passes the event at 0.3 s. The melee count staying at 1
        // shows that the hit moment adds no second sound.
        StepSeconds(0.35);  // past the hit moment
        EXPECT_EQ(context->Count(attack), 1u);
        // For the ranged unit the hit moment only sends the bullet off. It is still in flight
        // here, so the enemy is unhurt.
        EXPECT_EQ(engine().FindAllComponents<Bullet>().size(), isRanged ? 1u : 0u);
        EXPECT_EQ(enemy.Hp(), isRanged ? MeleeHp(2) : MeleeHp(2) - MeleeDamage(0));
        // Units, bullets and recorded sounds must all go before the second round, or its counts
        // would include the first. The Step afterwards lets the destruction finish.
        for (const auto& u : Monster::All) {
            u->sceneObject().Destroy();
        }
        for (Bullet* b : engine().FindAllComponents<Bullet>()) {
            b->sceneObject().Destroy();
        }
        context->sounds.clear();
        Step();
    }
}

TEST_F(DriverTest, HitMomentsAreIgnoredWithoutALivingTargetOrOnAHiddenLook) {
    auto templ = WithSounds<MeleeHero>(LookOptions{});
    auto& enemy = Spawn(enemyTemplate, {0, 0, 3}, 2, true);
    auto& unit = Spawn(templ, {0, 0, 2.5f}, 0, false);
    auto* hero = static_cast<HeroActionController*>(unit.AC().Get());
    // Called by hand, so each guard is tested alone: first without a target, then with a target
    // but a hidden look, last with both in order.
    hero->OnAttack();  // no target yet
    EXPECT_EQ(enemy.Hp(), MeleeHp(2));
    unit.StartFight();
    hero->sceneObject().SetActive(false);
    hero->OnAttack();
    EXPECT_EQ(enemy.Hp(), MeleeHp(2));
    hero->sceneObject().SetActive(true);
    // The same call on the same driver now lands, which shows that the hidden look alone had
    // stopped the one before.
    hero->OnAttack();
    EXPECT_EQ(enemy.Hp(), MeleeHp(2) - MeleeDamage(0));
    EXPECT_GT(unit.Fury(), 0);
}

TEST_F(DriverTest, StateNameDriverPlaysRunForMoveButMoveForPlayStage) {
    LookOptions look;
    look.driver = DriverKind::Generic;
    auto templ = TestLooks::Unit<MeleeHero>("Generic", 3, look);
    auto& unit = Spawn(templ, {0, 0, 0}, 0, false);
    // Move and PlayStage take different routes to a state: the order to move shows "Run", while
    // the stage of the same name shows the state called "Move".
    unit.AC()->Move(2.5f);
    EXPECT_EQ(StateName(unit), "Run");
    unit.AC()->PlayStage(HeroActionType::Move);
    EXPECT_EQ(StateName(unit), "Move");
    unit.AC()->Die();
    EXPECT_EQ(StateName(unit), "Die");
    EXPECT_EQ(context->Count(context->die), 1u);
    EXPECT_EQ(context->sounds.back().volume, 0.5f);
}

TEST_F(DriverTest, PlayStageOfAMissingStateLeavesTheLookAsItIs) {
    auto templ = TestLooks::Unit<MeleeHero>("Hero", 3, LookOptions{});
    auto& unit = Spawn(templ, {0, 0, 0}, 0, false);
    auto* animator = unit.AC()->GetComponent<platform::Animator>();
    // A controller with Idle as its only state. Victory has nothing to play there, so the look
    // must stay in Idle and not end up without a state.
    auto bare = std::make_shared<platform::AnimatorController>("bare");
    bare->AddState("Idle");
    animator->SetController(bare);
    unit.AC()->PlayStage(HeroActionType::Victory);
    EXPECT_EQ(StateName(unit), "Idle");
    unit.AC()->PlayStage(HeroActionType::Idle);
    EXPECT_EQ(StateName(unit), "Idle");
}

TEST_F(DriverTest, LongHandThrustsToTheTargetAndStrikesOnlyOnTheWayOut) {
    LookOptions look;
    look.driver = DriverKind::LongHand;
    // A range of 5 covers the 4 units to the enemy, so the first thrust starts without a step of
    // walking.
    auto templ = TestLooks::Unit<MeleeHero>(
        "LongHand", 3, look, [](platform::SceneObject&, Monster& m) { m.attackRange = 5.0f; });
    auto& enemy = Spawn(enemyTemplate, {0, 0, 4}, 2, true);
    auto& unit = Spawn(templ, {0, 0, 0}, 0, false);
    Step();  // the driver starts and remembers its hand's rest
    auto& driver = static_cast<LongHandMonsterActionController&>(*unit.AC());
    glm::vec3 rest = driver.hand->transform().LocalPosition();
    unit.StartFight();
    EXPECT_EQ(driver.ActionType(), HeroActionType::Attack);
    EXPECT_TRUE(driver.handCollider->Enabled());
    // The target in the hand's parent space: 4 units ahead over a 0.7 scale.
    platform::Transform& handSpace = driver.hand->Parent()->transform();
    // The hand aims 0.5 beyond the target, measured in its parent's space. With that parent at the
    // unit's origin this is 4 / 0.7 + 0.5, about 6.21.
    float depth = handSpace.InverseTransformPoint(enemy.transform().Position()).z + 0.5f;
    float far = 0.0f;
    float armAtFar = 0.0f;
    int64_t hpBefore = enemy.Hp();
    const double t0 = engine().time().time();
    // Times count from the start of the fight and not from the last call, so the overshoot of
    // single frames does not add up over the cycles.
    auto until = [&](double t) {
        while (engine().time().time() < t0 + t) {
            Step();
        }
    };
    // One cycle: 0.25 s out with the volume on, 0.25 s back, 0.25 s pause.
    while (engine().time().time() < t0 + 0.3) {
        Step();
        // Keeps the farthest point of the hand and the arm's length from that same frame; values
        // from different frames would not fit the ratio checked below.
        if (driver.hand->transform().LocalPosition().z > far) {
            far = driver.hand->transform().LocalPosition().z;
            armAtFar = driver.arm->transform().LocalScale().z;
        }
    }
    EXPECT_FALSE(driver.handCollider->Enabled());
    EXPECT_NEAR(far, depth, 0.01f);
    EXPECT_NEAR(armAtFar, driver.ratio * far, 1e-4f);
    EXPECT_EQ(enemy.Hp(), hpBefore - unit.Damage());  // one contact, one hit
    until(0.55);
    EXPECT_NEAR(driver.hand->transform().LocalPosition().z, rest.z, 0.02f);
    EXPECT_EQ(enemy.Hp(), hpBefore - unit.Damage());
    // A cycle lasts 0.75 s, so the thrusts begin at 0, 0.75 and 1.5 s. At 1.05 s the second has
    // just ended.
    until(1.05);
    EXPECT_EQ(enemy.Hp(), hpBefore - 2 * unit.Damage());
    // Told to celebrate early in the third thrust: it finishes that thrust and stops.
    until(1.6);
    unit.AC()->Victory();
    // Without the order to celebrate, further thrusts would begin at 2.25 and 3.0 s. Three hits in
    // all show that none did.
    until(3.5);
    EXPECT_EQ(enemy.Hp(), hpBefore - 3 * unit.Damage());
    EXPECT_FALSE(driver.handCollider->Enabled());
    EXPECT_NEAR(glm::distance(driver.hand->transform().LocalPosition(), rest), 0.0f, 0.02f);
}

TEST_F(DriverTest, EnemyLongHandLogsCallAttack) {
    LookOptions look;
    look.driver = DriverKind::LongHand;
    auto templ = TestLooks::Unit<MeleeHero>(
        "LongHand", 3, look, [](platform::SceneObject&, Monster& m) { m.attackRange = 5.0f; });
    Spawn(enemyTemplate, {0, 0, 0}, 2, false);
    auto& unit = Spawn(templ, {0, 0, 4}, 0, true);
    Step();
    unit.StartFight();
    // 0.1 s lies within the 0.25 s of the outward thrust, so the second Attack below comes while
    // the hand is still out.
    StepSeconds(0.1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Information, "Call Attack"));
    // A second Attack while the hand is out adds no second strike.
    unit.AC()->Attack();
    EXPECT_EQ(log.Count("Call Attack"), 1u);
}

TEST_F(DriverTest, StateBehavioursHoldABoolAndCountTheStatesTime) {
    auto controller = std::make_shared<platform::AnimatorController>("behaviours");
    controller->AddBool("busy", false).AddFloat("held").AddInt("stage");
    controller->AddState("Idle");
    // Both behaviours work on parameters named here: "held" grows with the time spent in the
    // state, and "busy" reads true while the state is active.
    controller->AddState("Hold")
        .AddBehaviour<ResetTimer>(std::string("held"))
        .AddBehaviour<BoolOperator2>(std::string("busy"), false);
    // Stage alone picks the state, from wherever the animator stands: 1 leads to Hold, 0 to Idle.
    controller->AddAnyStateTransition("Hold").IfEquals("stage", 1);
    controller->AddAnyStateTransition("Idle").IfEquals("stage", 0);
    platform::SceneObject& object = engine().CreateObject("figure");
    auto& animator = object.AddComponent<platform::Animator>(controller);
    animator.SetInteger("stage", 1);
    StepSeconds(1.2);
    EXPECT_NEAR(animator.GetFloat("held"), 1.2f, 0.05f);
    EXPECT_TRUE(animator.GetBool("busy"));
    animator.SetInteger("stage", 0);
    Step(2);
    EXPECT_EQ(animator.GetFloat("held"), 0.0f);
    animator.SetInteger("stage", 1);
    StepSeconds(0.5);
    // Time starts anew on each entry: without the reset this would read 1.2 + 0.5 = 1.7.
    EXPECT_NEAR(animator.GetFloat("held"), 0.5f, 0.05f);
}
