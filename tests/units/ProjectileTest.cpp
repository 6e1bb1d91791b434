/*
 * Launches projectiles at units and checks their path, timing, damage and impact effects. Fire
 * places an instance of a template and calls Launch; stepping the engine then moves it until it
 * hits something or runs out, when it shows its impact effect and is destroyed. The tests hold a
 * Ref to notice that moment and read the end point from the newest child of the effect pool, as
 * the projectile itself is gone by then. Which side can be hurt comes from the flag given to
 * Launch, not from the target.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "UnitScene.h"
#include "platform/graphics/ParticleEffect.h"
#include "units/ActionController.h"
#include "units/Arrow.h"
#include "units/FireArrow.h"
#include "units/LightningBall.h"
#include "units/MeleeHero.h"
#include "units/RangedHero.h"
#include "units/SimpleBullet.h"

namespace {

// FireArrow is left out: it does its damage on landing, not by touch, and its test builds its own
// template.
enum class Kind { Simple, Arrow, Lightning };

const char* Name(Kind k) {
    return k == Kind::Simple ? "SimpleBullet" : k == Kind::Arrow ? "Arrow" : "LightningBall";
}

class ProjectileTest : public UnitScene {
protected:
    // Three looks allow levels 0 to 2.
    platform::TemplateRef melee = TestLooks::Unit<MeleeHero>("Melee", 3, LookOptions{});

    // Makes a new template on each call, with the default trigger radius of 0.15. The nullptr
    // after the switch is reached only by a value outside the enum and must not be passed to Fire,
    // which dereferences the template.
    platform::TemplateRef Template(Kind kind, float speed) {
        switch (kind) {
            case Kind::Simple:
                return TestLooks::Projectile<SimpleBullet>("simple", speed);
            case Kind::Arrow:
                return TestLooks::Projectile<Arrow>("arrow", speed);
            case Kind::Lightning:
                return TestLooks::Projectile<LightningBall>("lightning", speed);
        }
        return nullptr;
    }

    // The position is set before Launch because the flight starts from where the projectile
    // stands. The returned reference is good only while the projectile lives, so a caller that
    // steps past its end needs a Ref.
    Bullet& Fire(const platform::TemplateRef& templ, glm::vec3 from, Monster& target, int damage,
                 bool targetIsEnemy, int level = 0) {
        platform::SceneObject& shot = engine().Instantiate(*templ);
        shot.transform().SetPosition(from);
        auto* bullet = shot.GetComponent<Bullet>();
        bullet->Launch(level, platform::Ref<Monster>(&target), damage, targetIsEnemy);
        return *bullet;
    }

    // Effect objects the pool has made from `name`.
    size_t Impacts(const std::string& name) {
        size_t n = 0;
        for (size_t i = 0; i < pool->sceneObject().ChildCount(); ++i) {
            n += pool->sceneObject().Child(i).Name() == name ? 1 : 0;
        }
        return n;
    }

    // Where the last impact effect was shown: the projectile's last position.
    glm::vec3 LastImpact() {
        platform::SceneObject& fx = pool->sceneObject();
        return fx.Child(fx.ChildCount() - 1).transform().Position();
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(ProjectileTest, AMissFliesItsFixedLengthAndVanishesAtTheEnd) {
    struct Case {
        Kind kind;
        float speed;
        glm::vec3 from;
        glm::vec3 target;
        glm::vec3 end;
        double seconds;
    };
    // The bullet aims 0.5 above the target's feet, so from height 1.2 to a unit 3 away the
    // direction is (0, 0.5 - 1.2, 3). Its length is about 3.08, and d, about 0.325, turns it into
    // a unit vector.
    const float d = 1.0f / std::sqrt(0.7f * 0.7f + 9.0f);  // SimpleBullet: (0, -0.7, 3)
    // The bullet flies 12 units, at speed 6 in 2 s. The arrow covers 10 over the ground along (3,
    // 4) / 5, giving x 6 and z 8, at speed 5 also in 2 s. The lightning ball spends 0.3 s growing
    // and then 5 s on its 10 units.
    std::vector<Case> cases = {
        {Kind::Simple, 6.0f, {0, 1.2f, 0}, {0, 0, 3}, {0, 1.2f - 0.7f * 12 * d, 36 * d}, 2.0},
        {Kind::Arrow, 5.0f, {0, 1.2f, 0}, {3, 0, 4}, {6, 0.4f, 8}, 2.0},
        {Kind::Lightning, 5.0f, {0, 0.4f, 0}, {0, 0, 4}, {0, 0.4f, 10}, 5.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.kind));
        // Aimed at a unit of its own side: nothing is hit.
        auto& friendly = Spawn(melee, c.target, 0, false);
        // The flag says the target side is the enemy while the unit belongs to the player, so the
        // projectile passes through it and its whole path can be measured.
        Bullet& bullet = Fire(Template(c.kind, c.speed), c.from, friendly, 10, true);
        platform::Ref<Bullet> shot(&bullet);
        // Counted before the flight, because the pool still holds the effects of earlier rounds.
        size_t impacts = pool->sceneObject().ChildCount();
        // Still there 0.05 s before the expected end and gone 0.05 s after it, which pins the
        // flight time to that window.
        StepSeconds(c.seconds - 0.05);
        ASSERT_TRUE(shot);
        StepSeconds(0.1);
        EXPECT_FALSE(shot);
        ASSERT_EQ(pool->sceneObject().ChildCount(), impacts + 1);
        ExpectNear(LastImpact(), c.end, 1e-3f);
        EXPECT_EQ(friendly.Hp(), MeleeHp(0));
        friendly.sceneObject().Destroy();
        Step();
    }
}

// Same aim as the bullet above but at speed 5: 12 units take 2.4 s, inside the 2.5 s stepped, and
// the end point is the same. The length therefore does not depend on the speed.
TEST_F(ProjectileTest, SimpleBulletEndsNearTheDesignedPoint) {
    auto& friendly = Spawn(melee, {0, 0, 3}, 0, false);
    Fire(Template(Kind::Simple, 5.0f), {0, 1.2f, 0}, friendly, 10, true);
    StepSeconds(2.5);
    ExpectNear(LastImpact(), {0, -1.53f, 11.69f}, 0.01f);
}

TEST_F(ProjectileTest, LightningBallGrowsFirstThenTravels) {
    auto& friendly = Spawn(melee, {0, 0, 4}, 0, false);
    Bullet& ball = Fire(Template(Kind::Lightning, 5.0f), {0, 0.4f, 0}, friendly, 10, true);
    EXPECT_NEAR(ball.transform().LocalScale().x, 0.5f, 1e-6f);
    // The scale doubles from 0.5 to 1 in these 0.3 s while the ball stays in place; only after
    // that may z grow.
    StepSeconds(0.3);
    EXPECT_NEAR(ball.transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(ball.transform().Position().z, 0.0f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_GT(ball.transform().Position().z, 0.1f);
}

// Simple bullets and arrows pass the own unit and the dead one and stop at the first living
// opponent, so the target behind it stays unhurt. The lightning ball skips only the own unit and
// is used up on the dead one.
TEST_F(ProjectileTest, HitRulesOwnSideAndDeadUnitsAndTheLightningBall) {
    struct Case {
        Kind kind;
        int hit;  // index in the row below that takes the hit
        int factor;
    };
    // In the line of fire: an own unit, a dead opposing unit, a living opposing unit, the
    // target.
    for (Case c :
         {Case{Kind::Simple, 2, 1}, Case{Kind::Arrow, 2, 1}, Case{Kind::Lightning, 1, 3}}) {
        SCOPED_TRACE(Name(c.kind));
        std::vector<Monster*> row = {
            &Spawn(melee, {0, 0, 2}, 0, false),
            &Spawn(melee, {0, 0, 3.5f}, 0, true),
            &Spawn(melee, {0, 0, 5}, 0, true),
            &Spawn(melee, {0, 0, 7}, 0, true),
        };
        // Killed before the counters are read, so the death itself is part of the baseline and
        // only a later strike on the body can raise the number of checks.
        row[1]->TakeDamage(100000);
        int checks = context->endgameChecks;
        std::vector<int64_t> before;
        for (Monster* u : row) {
            before.push_back(u->Hp());
        }
        // Each height matches the one the projectile aims at, which keeps the flight level and
        // inside the body volumes, which reach from 0.2 to 0.8.
        float height = c.kind == Kind::Simple ? 0.5f : 0.4f;
        Bullet& bullet = Fire(Template(c.kind, 5.0f), {0, height, 0.5f}, *row[3], 12, true);
        platform::Ref<Bullet> shot(&bullet);
        StepSeconds(3.0);
        EXPECT_FALSE(shot);
        for (size_t i = 0; i < row.size(); ++i) {
            int64_t expected = before[i];
            if (static_cast<int>(i) == c.hit) {
                // Damage is cut off at zero. The dead unit has 0 before and 0 after a strike of 12
                // * 3 = 36, so its health cannot show the hit; the endgame check below does.
                expected = std::max<int64_t>(0, before[i] - 12 * c.factor);
            }
            EXPECT_EQ(row[i]->Hp(), expected) << "unit " << i;
        }
        // A strike on the dead runs its death steps once more.
        EXPECT_EQ(context->endgameChecks, checks + (c.hit == 1 ? 1 : 0));
        for (Monster* u : row) {
            u->sceneObject().Destroy();
        }
        Step();
    }
}

TEST_F(ProjectileTest, LightningBallStrikesALivingUnitThreeTimesAsHard) {
    auto& enemy = Spawn(melee, {0, 0, 4}, 2, true);
    Fire(Template(Kind::Lightning, 2.0f), {0, 0.4f, 0}, enemy, 7, true);
    StepSeconds(2.0);
    // Three times 7 is 21.
    EXPECT_EQ(enemy.Hp(), MeleeHp(2) - 21);
}

// The bodies have radius 0.3 and stand 0.1 apart at the same z, so the ball can overlap both in
// one frame. Only the sum of the losses is checked, because which of the two is struck does not
// matter.
TEST_F(ProjectileTest, OneProjectileHurtsOneUnitEvenWhenItTouchesTwoAtOnce) {
    auto& a = Spawn(melee, {0, 0, 4}, 0, true);
    auto& b = Spawn(melee, {0.1f, 0, 4}, 0, true);
    Fire(Template(Kind::Simple, 5.0f), {0, 0.5f, 0}, a, 10, true);
    StepSeconds(2.0);
    EXPECT_EQ((MeleeHp(0) - a.Hp()) + (MeleeHp(0) - b.Hp()), 10);
}

TEST_F(ProjectileTest, ImpactShowsEffectAndSoundOnlyWithAnEffect) {
    auto sound = FakeBattleContext::MakeClip("impact");
    auto& enemy = Spawn(melee, {0, 0, 3}, 0, true);
    for (bool withFx : {true, false}) {
        SCOPED_TRACE(withFx);
        Bullet& bullet = Fire(Template(Kind::Simple, 5.0f), {0, 0.5f, 0}, enemy, 1, true);
        bullet.destroySound = sound;
        // Only this instance loses its effect; the sound stays set, which shows that the sound
        // depends on the effect too.
        if (!withFx) {
            bullet.destroyFx = {};
        }
        // Projectile names the impact effect after its template, hence "simple-impact" for the
        // template "simple".
        size_t effects = Impacts("simple-impact");
        context->sounds.clear();
        StepSeconds(1.5);
        EXPECT_EQ(context->Count(sound), withFx ? 1u : 0u);
        if (withFx) {
            EXPECT_EQ(context->sounds.back().volume, 0.5f);
        }
        EXPECT_EQ(Impacts("simple-impact"), effects + (withFx ? 1 : 0));
    }
}

TEST_F(ProjectileTest, RangedUnitFiresFromItsFirstLaunchPointOrItsDefaultStart) {
    // Almost no speed, so the shot is still at its launch point when the position is compared.
    auto bullet = TestLooks::Projectile<SimpleBullet>("shot", 0.001f);
    for (int points : {2, 0}) {
        SCOPED_TRACE(points);
        LookOptions look;
        look.launchPoints = points;
        auto ranged = TestLooks::Unit<RangedHero>(
            "Ranged", 3, look, [bullet](platform::SceneObject& root, Monster& m) {
                auto& unit = static_cast<RangedHero&>(m);
                // One entry per look, so levels 0 to 2 all have a projectile to fire.
                unit.customDatas.assign(3, {bullet, bullet});
                platform::SceneObject& start = root.CreateChild("Muzzle");
                start.transform().SetLocalPosition({0, 1.4f, 0.1f});
                unit.defaultBulletStartPos = start.ref();
            });
        auto& enemy = Spawn(melee, {0, 0, 6}, 0, true);
        auto& unit = Spawn<RangedHero>(ranged, {1, 0, 0}, 2, false);
        unit.StartFight();
        // The unit needs frames after StartFight to pick a target. OnAttack is then called by hand
        // instead of waiting for the event in the attack clip.
        Step(2);
        ASSERT_TRUE(unit.TargetOK());
        unit.OnAttack();
        std::vector<Bullet*> shots = engine().FindAllComponents<Bullet>();
        ASSERT_EQ(shots.size(), 1u);
        Bullet& shot = *shots[0];
        EXPECT_EQ(shot.sceneObject().Parent(), nullptr);  // top level
        EXPECT_TRUE(shot.TargetIsEnemy());
        EXPECT_EQ(shot.CarriedDamage(), RangedDamage(2));
        // Read from the live transforms, so the scale and turn of the look are already included.
        glm::vec3 expected = points > 0 ? unit.AC()->points[0]->transform().Position()
                                        : unit.defaultBulletStartPos->transform().Position();
        ExpectNear(shot.transform().Position(), expected, 1e-3f);
        // An enemy's projectiles hurt the player's side.
        unit.sceneObject().Destroy();
        enemy.sceneObject().Destroy();
        shot.sceneObject().Destroy();
        Step();
    }
}

TEST_F(ProjectileTest, FireArrowArcPeaksAtThirtyPercentOfItsLength) {
    glm::vec3 s{0, 0, 0};
    glm::vec3 t{0, 0.02f, 6};
    float length = glm::distance(s, t);
    ExpectNear(FireArrow::ArcPoint(s, t, 0.0f), s, 1e-6f);
    ExpectNear(FireArrow::ArcPoint(s, t, 1.0f), t, 1e-6f);
    // Halfway the straight line is at 0.01 and the arc adds 0.3 * 6 = 1.8, which gives 1.81.
    glm::vec3 mid = FireArrow::ArcPoint(s, t, 0.5f);
    EXPECT_NEAR(mid.y - 0.01f, 0.3f * length, 1e-4f);
    EXPECT_NEAR(mid.y, 1.81f, 0.01f);
    // Past the end the base point stops but the height term does not.
    glm::vec3 past = FireArrow::ArcPoint(s, t, 1.1f);
    EXPECT_NEAR(past.z, 6.0f, 1e-6f);
    // The base is held at height 0.02, so a lower point means that the added height has turned
    // negative.
    EXPECT_LT(past.y, 0.02f);
}

TEST_F(ProjectileTest, FireArrowLandsOnTimeAndItsBlastHurtsEveryLivingOpponentInRange) {
    // Built by hand because the arrow needs a flame and a colour list. The template adds no
    // trigger ball, as damage is due on landing.
    auto fireTemplate = platform::MakeTemplate("fire", [](platform::SceneObject& root) {
        auto& arrow = root.AddComponent<FireArrow>();
        arrow.speed = 5.0f;
        arrow.destroyFx = TestLooks::Effect("fire-impact");
        auto& flame = root.CreateChild("Flame").AddComponent<platform::ParticleEffect>();
        arrow.arrFireFx.push_back(platform::Ref<platform::ParticleEffect>(&flame));
        for (int i = 0; i < 14; ++i) {
            float v = static_cast<float>(i) / 13.0f;
            arrow.colorByLevel.push_back({{v, 0, 0, 1}, {0, v, 0, 0}});
        }
    });
    auto& target = Spawn(melee, {0, 0, 6}, 0, true);
    // The blast is centred on the landing point (0, 0.02, 6). This unit is about 1.4 away and is
    // hurt; the next one is raised to 0.02 so that its distance is exactly 1.5, which shows that
    // the limit itself is excluded.
    auto& near = Spawn(melee, {1.4f, 0, 6}, 0, true);
    auto& edge = Spawn(melee, {1.5f, 0.02f, 6}, 0, true);  // exactly at the range: spared
    auto& dead = Spawn(melee, {0, 0, 5.5f}, 0, true);
    auto& friendly = Spawn(melee, {-0.5f, 0, 6}, 0, false);
    dead.TakeDamage(100000);
    platform::SceneObject& shot = engine().Instantiate(*fireTemplate);
    shot.transform().SetPosition({0, 1.2f, 0});
    auto& arrow = *shot.GetComponent<FireArrow>();
    // The colour index is held at 13, where v = 13 / 13 = 1 and the start colour is full red.
    arrow.Launch(20, platform::Ref<Monster>(&target), 25, true);
    // Level 20 with 14 colours takes the last.
    EXPECT_EQ(arrow.arrFireFx[0]->settings.startColour, glm::vec4(1, 0, 0, 1));
    platform::Ref<platform::SceneObject> alive = shot.ref();
    float peak = 0.0f;
    // Six units at speed 5 take 1.2 s, so the loop ends just before landing. It reads engine time
    // from zero, which works because nothing has been stepped before the launch.
    while (alive && engine().time().time() < 1.15) {
        peak = std::max(peak, shot.transform().Position().y);
        Step();
    }
    ASSERT_TRUE(alive);
    // Again 0.3 * 6 = 1.8: the launch height of 1.2 does not lift the arc.
    EXPECT_NEAR(peak, 1.8f, 0.02f);
    EXPECT_EQ(target.Hp(), MeleeHp(0));  // no hit in flight
    StepSeconds(0.1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(target.Hp(), MeleeHp(0) - 25);
    EXPECT_EQ(near.Hp(), MeleeHp(0) - 25);
    EXPECT_EQ(edge.Hp(), MeleeHp(0));
    EXPECT_EQ(friendly.Hp(), MeleeHp(0));
    EXPECT_EQ(dead.Hp(), 0);
    ExpectNear(LastImpact(), {0, 0.02f, 6}, 1e-3f);
}
