// The units wear the registered looks with the drivers the unit catalogue names; their hit
// moments land once each.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GameSceneFixture.h"
#include "content/battle/ProjectileTemplates.h"
#include "content/battle/UnitLookTemplates.h"
#include "looks/LookCatalog.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/Outline.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "platform/physics/Collider.h"
#include "support/Records.h"
#include "units/Arrow.h"
#include "units/FireArrow.h"
#include "units/GenericActionController.h"
#include "units/HandBullet.h"
#include "units/HeroActionController.h"
#include "units/LightningBall.h"
#include "units/LongHandMonsterActionController.h"
#include "units/SimpleBullet.h"

namespace {

using testsupport::Saved;
using testsupport::Unit;

// A unit that only counts the hit moments its driver reports, aimed by hand.
class CountingUnit : public Monster {
public:
    // Set by the test after the component is added, since AddComponent is called here without
    // arguments.
    MonsterType kind = MonsterType::Melee;
    int attacks = 0;
    int skills = 0;

    MonsterType Type() const override { return kind; }
    // Finishes at once, so the unit never walks or strikes by itself and the counted moments come
    // from what the test asks of the driver.
    platform::Routine MoveAndAttack() override { co_return; }
    void OnAttack() override { ++attacks; }
    void OnSkill() override { ++skills; }
    // Sets the inherited target directly, which replaces the target search of a normal fight.
    void Aim(platform::Ref<Monster> at) { target = std::move(at); }

protected:
    void OnNormalAttack() override {}
};

// Runs in the real game scene but adds probe units beside the ones from the save. A probe wears
// the same driver templates as a real unit while its hit moments are merely counted, so looks and
// timing can be checked apart from the fight rules.
class UnitLooksTest : public GameSceneFixture {
protected:
    // How many copies of the effect `name` the effects pool is showing.
    size_t Showing(const char* name) {
        // Without a pool the loop body never runs and the count is 0.
        platform::SceneObject* pool = engine().ActiveScene().FindRoot(platform::VFXPool::NAME);
        size_t n = 0;
        for (size_t i = 0; pool != nullptr && i < pool->ChildCount(); ++i) {
            // Inactive copies are skipped, so an effect that has finished and stays in the pool
            // does not count as showing.
            n += pool->Child(i).Name() == name && pool->Child(i).ActiveSelf() ? 1 : 0;
        }
        return n;
    }

    // The result of Find is dereferenced unchecked, so the type has to be in the catalogue.
    const content::UnitKindData& Kind(MonsterType type) const { return *units->Find(type); }
    // Every type other than Melee maps to the ranged looks.
    static int LookKind(MonsterType type) {
        return type == MonsterType::Melee ? looks::LOOK_MELEE : looks::LOOK_RANGED;
    }

    // A counting unit of `type` at `level`, wearing the real driver template of every level.
    CountingUnit& Probe(MonsterType type, int level) {
        const content::UnitKindData& kind = Kind(type);
        platform::SceneObject& object = engine().ActiveScene().CreateObject("Probe");
        object.transform().SetPosition({0.0f, 0.0f, 1.0f});
        auto& unit = object.AddComponent<CountingUnit>();
        unit.kind = type;
        // Templates are pushed in level order, so the index in the list is the level, and the list
        // is complete before Init picks a level from it.
        for (size_t l = 0; l < kind.looks.size(); ++l) {
            unit.arrActionControllerPrefab.push_back(content::UnitLookTemplates::UnitLook(
                engine(), type, static_cast<int>(l), kind.looks[l]));
        }
        unit.Init(level, false);
        return unit;
    }

    // Sharing ownership of the unit catalogue keeps it alive after the temporary BattleData is
    // gone.
    std::shared_ptr<const content::UnitCatalogue> units =
        content::BattleData::Load(MA_ASSETS_DIR).units;

    // Walks the tree depth first, adding a matching child before anything beneath it. The order
    // matters because the result is compared index by index with the driver's own points.
    static std::vector<platform::SceneObject*> LaunchPoints(platform::SceneObject& o) {
        std::vector<platform::SceneObject*> out;
        for (size_t i = 0; i < o.ChildCount(); ++i) {
            if (o.Child(i).Name() == looks::LAUNCH_POINT) {
                out.push_back(&o.Child(i));
            }
            std::vector<platform::SceneObject*> below = LaunchPoints(o.Child(i));
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }
};

// A single probe per type is taken through every level in turn, so this also covers swapping one
// look for the next on a living unit. The driver's class is compared with the name in the
// catalogue, and the fields particular to that class are then checked against the parts of the
// model.
TEST_F(UnitLooksTest, EveryLevelWearsItsModelWithTheCataloguesDriverOnTheModelsRoot) {
    Start();
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        const content::UnitKindData& kind = Kind(type);
        CountingUnit& unit = Probe(type, 0);
        for (int level = 0; level < static_cast<int>(kind.looks.size()); ++level) {
            SCOPED_TRACE(looks::LookName(LookKind(type), level));
            // The first pass asks for level 0 on a unit already at level 0, and that has to
            // succeed as well.
            ASSERT_TRUE(unit.ChangeLevel(level));
            // Fetched again after each change, because the driver sits on the look of the current
            // level.
            ActionController& driver = *unit.AC();
            platform::SceneObject& look = driver.sceneObject();
            const std::string& named = kind.looks[static_cast<size_t>(level)].driver;
            // The real model, not a stand-in: its parts and its own state machine.
            ASSERT_NE(look.FindChild("Model"), nullptr);
            ASSERT_NE(look.GetComponent<platform::Animator>(), nullptr);
            EXPECT_EQ(look.GetComponent<platform::Animator>()->Controller()->Name(),
                      looks::LookCardName(LookKind(type), level));
            ASSERT_NE(look.GetComponent<platform::Outline>(), nullptr);
            EXPECT_FALSE(look.GetComponent<platform::Outline>()->Enabled());
            driver.SetOutline(true);
            EXPECT_TRUE(look.GetComponent<platform::Outline>()->Enabled()) << "drag highlight";
            driver.SetOutline(false);

            std::vector<platform::SceneObject*> points = LaunchPoints(look);
            ASSERT_FALSE(points.empty());
            // The sizes are asserted first so that the indexing below stays within both lists.
            ASSERT_EQ(driver.points.size(), points.size());
            for (size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(driver.points[i].Get(), points[i]) << i;
            }

            auto* hero = dynamic_cast<HeroActionController*>(&driver);
            auto* longHand = dynamic_cast<LongHandMonsterActionController*>(&driver);
            auto* generic = dynamic_cast<GenericActionController*>(&driver);
            auto* super = dynamic_cast<SuperHeroActionController*>(&driver);
            EXPECT_EQ(hero != nullptr, named == "HeroActionController");
            EXPECT_EQ(generic != nullptr, named == "GenericActionController");
            EXPECT_EQ(longHand != nullptr, named == "LongHandMonsterActionController");
            // A long-hand driver can pass the SuperHeroActionController cast too, so it is ruled
            // out before the name is compared.
            EXPECT_EQ(super != nullptr && longHand == nullptr,
                      named == "SuperHeroActionController");
            if (hero != nullptr) {
                // Each look is a model of its own for one level, so the driver holds one level
                // entry with one item, the model itself, and its highest level index is 0.
                ASSERT_EQ(hero->arrLevelObj.size(), 1u);
                ASSERT_EQ(hero->arrLevelObj[0].items.size(), 1u);
                EXPECT_EQ(hero->arrLevelObj[0].items[0].Get(), look.FindChild("Model"));
                EXPECT_EQ(hero->MaxLevel(), 0);
                EXPECT_NE(hero->attackSound, nullptr);
                EXPECT_NE(hero->skillSound, nullptr);
            }
            if (longHand != nullptr) {
                EXPECT_EQ(longHand->hand.Get(), look.FindDescendant(looks::LOOK_HAND));
                EXPECT_EQ(longHand->arm.Get(), look.FindDescendant(looks::LOOK_ARM));
                ASSERT_TRUE(longHand->handCollider);
                EXPECT_TRUE(longHand->handCollider->isTrigger);
                // The collider and the bullet must both sit on the hand object, so that the part
                // that moves is also the part that strikes.
                EXPECT_EQ(&longHand->handCollider->sceneObject(), longHand->hand.Get());
                ASSERT_TRUE(longHand->handBullet);
                EXPECT_EQ(&longHand->handBullet->sceneObject(), longHand->hand.Get());
                EXPECT_EQ(longHand->ratio, looks::LONG_ARM_RATIO);
            }
        }
    }
}

// Each attack pass raises one attack moment, except on the long arms, whose blows are the
// hand's; each skill raises exactly one skill moment, whether the clip or the driver
// raises it.
TEST_F(UnitLooksTest, EveryLevelsAttackAndSkillMomentsLandOnce) {
    // Set before the scene starts. With a million hit points the enemy outlasts the blows that the
    // long hands may land on it during the run.
    GiveEveryUnitHitPoints(1'000'000);
    Start();
    platform::Ref<Monster> enemy = Units(true).at(0);
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        const int levels = static_cast<int>(Kind(type).looks.size());
        for (int level = 0; level < levels; ++level) {
            SCOPED_TRACE(looks::LookName(LookKind(type), level));
            CountingUnit& unit = Probe(type, level);
            // The enemy is given as the target before the driver is told to attack.
            unit.Aim(enemy);
            // The look's state machine starts on its first frame.
            driver->Step();
            const bool longHand = looks::IsLongHandLook(LookKind(type), level);
            unit.AC()->Attack();
            // Two passes of the attack clip: its moments at 0.4 s and 1.2 s.
            StepSeconds(1.5);
            // With moments at 0.4 s and 1.2 s, one pass takes 0.8 s and a third moment would come
            // at 2.0 s, so a 1.5 s window holds exactly two. A long-hand look reports none here
            // because its hand deals the blow.
            EXPECT_EQ(unit.attacks, longHand ? 0 : 2);
            EXPECT_EQ(unit.skills, 0);
            unit.AC()->Skill();
            StepSeconds(1.5);
            EXPECT_EQ(unit.skills, 1);
            // The probe is removed and a frame passes before the next level's probe is created at
            // the same position.
            unit.sceneObject().Destroy();
            driver->Step();
        }
    }
}

// The long-armed looks strike with the hand alone: one blow of the unit's damage per
// thrust of 0.75 s, and no second blow from the attack animation.
TEST_F(UnitLooksTest, ALongArmLandsOneBlowPerThrust) {
    for (int level : {3, 10}) {
        SCOPED_TRACE(level);
        // Each level gets a fresh scene, and the hit points are set again before that scene starts
        // from its own save.
        TearDownScene();
        GiveEveryUnitHitPoints(1'000'000);
        Start(Saved(0, 0, {Unit(MonsterType::Melee, level, 0, 2)}));
        platform::Ref<Monster> mine = Units(false).at(0);
        platform::Ref<Monster> enemy = Units(true).at(0);
        // With one unit on each side, every drop in the enemy's hit points must come from the unit
        // under test.
        ASSERT_EQ(Units(true).size(), 1u) << "the first level has one enemy";
        ASSERT_TRUE(dynamic_cast<LongHandMonsterActionController*>(mine->AC().Get()));
        game().StartFight();
        std::vector<double> blows;
        int64_t hp = enemy->Hp();
        for (int frame = 0; frame < 60 * 8; ++frame) {
            driver->Step();
            if (enemy->Hp() != hp) {
                // Two blows within one frame would show as a drop of twice the damage and fail
                // here.
                EXPECT_EQ(hp - enemy->Hp(), mine->Damage()) << "one blow at a time";
                blows.push_back(engine().time().time());
                hp = enemy->Hp();
            }
        }
        // Eight seconds hold at most about ten thrusts of 0.75 s. Asking for six leaves time to
        // walk up to the enemy and still gives five intervals to measure.
        ASSERT_GE(blows.size(), 6u);
        const double thrust = 3 * LongHandMonsterActionController::ATTACK_ANIM_TIME;
        // A blow lands on the physics step the hand reaches the target and is seen on the frame
        // after it, so each end of an interval may shift by a step and a frame; over the run
        // the thrusts keep their length.
        constexpr double JITTER = 0.02 + 1.0 / 60.0 + 0.025;
        for (size_t i = 1; i < blows.size(); ++i) {
            EXPECT_NEAR(blows[i] - blows[i - 1], thrust, JITTER) << i;
        }
        // The mean depends only on the first and last blow, as the shifts in between cancel out.
        // Over five intervals an end shift of 0.062 s adds only about 0.012 s, which is why the
        // tolerance can be tighter here.
        EXPECT_NEAR((blows.back() - blows.front()) / static_cast<double>(blows.size() - 1), thrust,
                    0.02);
    }
}

// Each effect is counted straight after the call that causes it, with no frame stepped in between,
// so it has to be shown within that same call.
TEST_F(UnitLooksTest, BoughtHitAndLevelledUnitsShowTheLooksEffects) {
    Start();
    std::shared_ptr<UserData> data = UserData::Load();
    ASSERT_TRUE(game().SpawnMonster(MonsterType::Melee, *data, 0));
    EXPECT_EQ(Showing(looks::FX_SPAWN), 1u);
    // The unit just bought is the last one in the player's list.
    platform::Ref<Monster> unit = Units(false).back();
    unit->TakeDamage(1);
    EXPECT_EQ(Showing(looks::FX_HIT), 1u);
    ASSERT_TRUE(unit->LevelUp());
    EXPECT_EQ(Showing(looks::FX_LEVEL_UP), 1u);
}

// Each kind flies its own model and ends in its own impact effect.
TEST_F(UnitLooksTest, ProjectilesWearTheirLooksAndEndInTheirImpacts) {
    Start();
    struct Case {
        const char* kind;
        const char* impact;
        // A dynamic_cast also accepts derived classes, so this proves the bullet is at least of
        // the named type.
        std::function<bool(Bullet&)> isKind;
    };
    const Case cases[] = {
        {"SimpleBullet", looks::FX_IMPACT_BULLET,
         [](Bullet& b) { return dynamic_cast<SimpleBullet*>(&b) != nullptr; }},
        {"Arrow", looks::FX_IMPACT_ARROW,
         [](Bullet& b) { return dynamic_cast<Arrow*>(&b) != nullptr; }},
        {"LightningBall", looks::FX_IMPACT_LIGHTNING,
         [](Bullet& b) { return dynamic_cast<LightningBall*>(&b) != nullptr; }},
        {"FireArrow", looks::FX_FIRE_BLAST,
         [](Bullet& b) { return dynamic_cast<FireArrow*>(&b) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The template itself is left alone; the test works on a copy and destroys it at the end
        // of the case.
        platform::SceneObject& shot =
            engine().Instantiate(*content::ProjectileTemplates::Get(engine(), c.kind));
        auto* bullet = shot.GetComponent<Bullet>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_TRUE(c.isKind(*bullet));
        ASSERT_NE(shot.FindChild("Model"), nullptr) << "the look's model";
        EXPECT_FALSE(
            shot.FindChild("Model")->GetComponentsInChildren<platform::MeshRenderer>().empty());
        ASSERT_NE(shot.GetComponent<platform::Collider>(), nullptr);
        EXPECT_TRUE(shot.GetComponent<platform::Collider>()->isTrigger);
        EXPECT_GT(bullet->speed, 0.0f);
        EXPECT_NE(bullet->destroySound, nullptr);
        // Effects of earlier shots may still be showing, so the check is for one more than before
        // rather than for a fixed number.
        const size_t before = Showing(c.impact);
        // The shot is never launched and hits nothing; being destroyed is enough to bring up its
        // impact effect, which is looked for one frame later.
        shot.Destroy();
        driver->Step();
        EXPECT_EQ(Showing(c.impact), before + 1);
    }
}

// The fire arrow's flames are the effects under its look's "Fire" part, coloured by the
// launcher's level; levels past the colours take the last one.
TEST_F(UnitLooksTest, FireArrowFlamesTakeTheLaunchersLevelColour) {
    Start();
    platform::Ref<Monster> target = Units(true).at(0);
    std::vector<glm::vec4> seen;
    // Level 0 takes the first colour, 13 the entry at index 13, and 20 lies beyond the list and
    // falls back to index 13.
    for (int level : {0, 13, 20}) {
        platform::SceneObject& shot =
            engine().Instantiate(*content::ProjectileTemplates::Get(engine(), "FireArrow"));
        shot.transform().SetPosition({0.0f, 1.0f, 0.0f});
        auto& arrow = *shot.GetComponent<FireArrow>();
        std::vector<platform::ParticleEffect*> flames =
            shot.FindChild(looks::FIRE_FX)->GetComponentsInChildren<platform::ParticleEffect>();
        ASSERT_FALSE(flames.empty());
        // The arrow must know every flame under the part, or some would keep their old colour
        // after the launch.
        ASSERT_EQ(arrow.arrFireFx.size(), flames.size());
        ASSERT_EQ(arrow.colorByLevel.size(),
                  static_cast<size_t>(content::ProjectileTemplates::FIRE_COLOURS));
        // The colour is applied by Launch itself, since the flames are read right after it without
        // a frame in between.
        arrow.Launch(level, target, 1, true);
        const ParticleGradient& expected =
            arrow.colorByLevel[static_cast<size_t>(std::min(level, 13))];
        for (platform::ParticleEffect* fx : flames) {
            EXPECT_EQ(fx->settings.startColour, expected.start) << level;
        }
        // One flame can represent the shot, because all of them were just compared with the same
        // expected colour.
        seen.push_back(flames[0]->settings.startColour);
        shot.Destroy();
        driver->Step();
    }
    EXPECT_NE(seen[0], seen[1]) << "the colours change with the level";
    // Levels 13 and 20 share index 13, so their colours must be identical.
    EXPECT_EQ(seen[1], seen[2]);
}

}  // namespace
