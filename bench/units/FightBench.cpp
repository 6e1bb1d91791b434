/*
 * Times simulated battles and reports how many simulated seconds pass per second of wall time.
 * Each benchmark installs the stat tables, then builds one Army of unit templates that all its
 * fights share; each iteration builds a Fight with its own engine, times Run and destroys the
 * fight. Units are reached through the global Monster::All, so fights have to live one after
 * another, with the list cleared before the next is built. The end of a battle arrives through the
 * context's onCheckEndgame callback, which records the time that Run's loop watches.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "FakeBattleContext.h"
#include "TestLooks.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/device/Device.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "platform/log/Log.h"
#include "sheets/MeleeDataSheet.h"
#include "sheets/RangedDataSheet.h"
#include "units/Arrow.h"
#include "units/FireArrow.h"
#include "units/LightningBall.h"
#include "units/MeleeHero.h"
#include "units/MeleeSuperHero.h"
#include "units/RangedHero.h"
#include "units/RangedSuperHero.h"
#include "units/SimpleBullet.h"

namespace {

// Levels run from 0 to 3. This one constant sizes the sheets, the unit templates and the shot
// tables, and Fight takes levels modulo it, so every level it hands out has a row.
constexpr int LEVELS = 4;

// Stats grow linearly: melee hp and damage go from 400 and 20 at level 0 to 700 and 35 at level 3,
// ranged from 250 and 15 to 430 and 27. Other numbers would change how long fights last, so
// timings from before and after could not be compared.
void InstallSheets() {
    // The sheets' protected values read their mask from the shipped assets.
    platform::Device::SetAssetsFolder(MA_ASSETS_DIR);
    auto melee = std::make_shared<MeleeDataSheet::Dictionary>();
    auto ranged = std::make_shared<RangedDataSheet::Dictionary>();
    for (int level = 0; level < LEVELS; ++level) {
        (*melee)[level] = MeleeDataSheet{level, Tabulix::EncryptedLong(400 + 100 * level),
                                         Tabulix::EncryptedInt(20 + 5 * level)};
        (*ranged)[level] = RangedDataSheet{level, Tabulix::EncryptedLong(250 + 60 * level),
                                           Tabulix::EncryptedInt(15 + 4 * level)};
    }
    MeleeDataSheet::SetDictionary(melee);
    RangedDataSheet::SetDictionary(ranged);
}

// Every unit kind, driver kind and projectile kind of the game, as the test looks have them.
struct Army {
    std::vector<platform::TemplateRef> melee;
    std::vector<platform::TemplateRef> ranged;

    Army() {
        auto speedy = [](platform::SceneObject&, Monster& m) {
            m.speed = 1.5f;
            m.attackRange = 1.0f;
        };
        LookOptions hero;
        LookOptions generic;
        generic.driver = DriverKind::Generic;
        LookOptions super;
        super.driver = DriverKind::SuperHero;
        LookOptions longHand;
        longHand.driver = DriverKind::LongHand;
        melee.push_back(TestLooks::Unit<MeleeHero>("Knight", LEVELS, hero, speedy));
        melee.push_back(TestLooks::Unit<MeleeHero>("Brute", LEVELS, generic, speedy));
        melee.push_back(TestLooks::Unit<MeleeSuperHero>("Champion", LEVELS, super, speedy));
        melee.push_back(TestLooks::Unit<MeleeHero>("Stretcher", LEVELS, longHand,
                                                   [](platform::SceneObject&, Monster& m) {
                                                       m.speed = 1.5f;
                                                       m.attackRange = 2.0f;
                                                   }));
        // The order matters: the index decides which class fires a shot. Bullet (0) and ball (2)
        // go to a RangedHero, arrow (1) and fire (3) to a RangedSuperHero.
        std::vector<platform::TemplateRef> shots = {
            TestLooks::Projectile<SimpleBullet>("bullet", 8.0f),
            TestLooks::Projectile<Arrow>("arrow", 9.0f),
            TestLooks::Projectile<LightningBall>("ball", 1.5f),
            FireTemplate(),
        };
        LookOptions shooter;
        shooter.launchPoints = 1;
        for (size_t i = 0; i < shots.size(); ++i) {
            auto shot = shots[i];
            // Captures the shot by value, so the callback does not depend on the local vector. The
            // cast is unchecked, so it may only be given to templates whose unit is a RangedHero
            // or derives from it. Every level gets an entry with the same shot in both places.
            auto arm = [shot](platform::SceneObject&, Monster& m) {
                static_cast<RangedHero&>(m).customDatas.assign(LEVELS, {shot, shot});
            };
            if (i % 2 == 0) {
                ranged.push_back(TestLooks::Unit<RangedHero>("Archer" + std::to_string(i), LEVELS,
                                                             shooter, arm));
            } else {
                ranged.push_back(TestLooks::Unit<RangedSuperHero>("Mage" + std::to_string(i),
                                                                  LEVELS, shooter, arm));
            }
        }
    }

    static platform::TemplateRef FireTemplate() {
        auto impact = TestLooks::Effect("fire-impact");
        return platform::MakeTemplate("fire", [impact](platform::SceneObject& root) {
            auto& arrow = root.AddComponent<FireArrow>();
            arrow.speed = 6.0f;
            arrow.destroyFx = impact;
            auto& flame = root.CreateChild("Flame").AddComponent<platform::ParticleEffect>();
            flame.settings.loop = true;
            flame.settings.rate = 20.0f;
            // Refers to the flame in this arrow's own child object, so it has to be set while the
            // arrow is being built, after the child exists.
            arrow.arrFireFx.push_back(platform::Ref<platform::ParticleEffect>(&flame));
            arrow.colorByLevel = {{{1, 0.5f, 0, 1}, {1, 0, 0, 0}}, {{0, 0.5f, 1, 1}, {0, 0, 1, 0}}};
        });
    }
};

struct Outcome {
    double simulatedSeconds = 0.0;
    int64_t frames = 0;
    size_t hits = 0;
    size_t deaths = 0;
    bool ended = false;
};

// One level's fight of 15 against 15 on the virtual clock, 60 frames and 50 physics steps a
// simulated second, played until one side is gone and the 10 s of the last bodies are over.
class Fight {
public:
    // `perSide` units a side in rows of five; the 15 of a level fill three rows, melee in the
    // front two. Bigger armies stand in more rows behind, every third row ranged.
    explicit Fight(const Army& army, int perSide = 15) {
        driver_.engine().CreateScene("bench");
        // As the game's headless runs have it (RunHeadless, simulate): nothing is drawn, so
        // particles spawn none. Timing them would measure work the headless game never does.
        driver_.engine().System<platform::GraphicsSystem>().SetNeverDrawn(true);
        context_ = &driver_.engine().CreateObject("Services").AddComponent<FakeBattleContext>();
        context_->onCheckEndgame = [this] { CheckEnd(); };
        driver_.engine().CreateObject(platform::VFXPool::NAME).AddComponent<platform::VFXPool>();
        // Rounds up, so a partly filled row still counts: 7 a side gives 2 rows. Row 0 is the
        // rearmost and fills first, which leaves any shortage in the front row.
        const int rows = (perSide + 4) / 5;
        int n = 0;
        for (int row = 0; row < rows; ++row) {
            for (int x = -2; x <= 2 && n < perSide; ++x, ++n) {
                // Melee in front, ranged behind; the sides mirror each other but for levels.
                const int fromFront = rows - 1 - row;
                // With 5 rows only the middle one is ranged (fromFront 2). With 5 units there is a
                // single row, fromFront 0, so that army is all melee.
                const bool front = fromFront % 3 != 2;
                const auto& kinds = front ? army.melee : army.ranged;
                // Both lists hold four kinds, as many as there are levels, so a kind always meets
                // the same level: Knights are level 0 on the player's side and level 1 on the
                // enemy's.
                const auto& templ = kinds[static_cast<size_t>(n) % kinds.size()];
                // Shifts bigger armies backwards so that the front rows stay at z 2 and 4. With 5
                // rows the shift is 2: the player's rows span -2 to 2, the enemy's 4 to 8. Below
                // three rows it is held at 0, so single rows stand at 0 and 6.
                const float back = static_cast<float>(rows - 3);
                Place(templ, {x, 0.0f, static_cast<float>(row) - std::max(back, 0.0f)}, n % LEVELS,
                      false);
                Place(templ, {x, 0.0f, 6.0f - static_cast<float>(row) + std::max(back, 0.0f)},
                      (n + 1) % LEVELS, true);
            }
        }
    }

    // Starts every unit, then steps until the limit or until 10.5 s after the end was noted. A
    // fight decided at 20 s therefore runs to about 30.5 s, and that tail counts in the simulated
    // time and frames. One decided at 175 s of 180 is cut short but still reports ended.
    Outcome Run(double limitSeconds) {
        for (const auto& u : Monster::All) {
            u->StartFight();
        }
        Outcome out;
        double start = driver_.time().time();
        while (driver_.time().time() - start < limitSeconds) {
            driver_.Step();
            ++out.frames;
            if (endedAt_ >= 0.0 && driver_.time().time() - endedAt_ > 10.5) {
                break;
            }
        }
        out.simulatedSeconds = driver_.time().time() - start;
        out.hits = context_->Count(context_->hit);
        out.deaths = context_->Count(context_->die);
        out.ended = endedAt_ >= 0.0;
        return out;
    }

private:
    // Every template passed in must carry a Monster, since the component is used without a check.
    // The position is set before Init, so the unit is already in its place when it gets its level
    // and side.
    void Place(const platform::TemplateRef& templ, glm::vec3 at, int level, bool enemy) {
        platform::SceneObject& object = driver_.engine().Instantiate(*templ);
        object.transform().SetPosition(at);
        object.GetComponent<Monster>()->Init(level, enemy);
    }

    void CheckEnd() {
        bool mine = false;
        bool theirs = false;
        for (const auto& u : Monster::All) {
            if (u && u->Hp() > 0) {
                (u->IsEnemy() ? theirs : mine) = true;
            }
        }
        // Only the first call that finds a side without living units sets the time; later deaths
        // must not move it, or the tail would start again. Both sides falling together also counts
        // as an end.
        if (endedAt_ < 0.0 && !(mine && theirs)) {
            endedAt_ = driver_.time().time();
        }
    }

    platform::HeadlessDriver driver_{1.0 / 60.0};
    // Belongs to the Services object in driver_'s engine, so it is valid only as long as the
    // driver.
    FakeBattleContext* context_ = nullptr;
    // Negative means undecided; Run and CheckEnd both test for this.
    double endedAt_ = -1.0;
};

void BM_FullFight15v15(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    InstallSheets();
    Army army;
    double simulated = 0.0;
    int64_t frames = 0;
    int ended = 0;
    size_t hits = 0;
    size_t deaths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Has to come before the new Fight: Run walks this list before its first step, so clearing
        // it after construction would leave no units to start.
        Monster::All.clear();
        auto fight = std::make_unique<Fight>(army);
        state.ResumeTiming();
        Outcome out = fight->Run(180.0);
        state.PauseTiming();
        // Destroyed with the timer paused, so tearing down the engine is not measured, just as
        // building it is not.
        fight.reset();
        state.ResumeTiming();
        simulated += out.simulatedSeconds;
        frames += out.frames;
        ended += out.ended ? 1 : 0;
        hits += out.hits;
        deaths += out.deaths;
    }
    // Simulated seconds per second of wall time: the speed-up over real time.
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_fight"] = simulated / static_cast<double>(state.iterations());
    state.counters["frames_per_fight"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    // A total over all iterations, not an average: it equals the iteration count when every fight
    // was decided within the 180 s.
    state.counters["fights_ended"] = ended;
    // Hits and death sounds per fight (a lightning ball striking a body replays its death).
    state.counters["hits_per_fight"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["death_sounds_per_fight"] =
        static_cast<double>(deaths) / static_cast<double>(state.iterations());
    state.counters["cores"] = std::thread::hardware_concurrency();
}
// Wall time is also what the rate counter divides by, which is what makes x_realtime a speed-up
// over real time.
BENCHMARK(BM_FullFight15v15)->Unit(benchmark::kMillisecond)->UseRealTime();

// How the cost grows with the armies: the first 5 simulated seconds of a fight of n against n
// (all still alive and busy), per simulated second.
void BM_FightGrowth(benchmark::State& state) {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    InstallSheets();
    Army army;
    const int perSide = static_cast<int>(state.range(0));
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Monster::All.clear();
        auto fight = std::make_unique<Fight>(army, perSide);
        state.ResumeTiming();
        // Five seconds is less than the 10.5 s tail, so Run cannot leave early and every iteration
        // simulates the same span, about 300 frames. The reported time is for all five seconds; if
        // it were 100 ms, x_realtime would be 50.
        simulated += fight->Run(5.0).simulatedSeconds;
        state.PauseTiming();
        fight.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["per_side"] = perSide;
}
// Sizes of 5 to 100 a side make 1 to 20 rows. The smallest has no ranged units, so its step up to
// 15 also reflects a change in the mix.
BENCHMARK(BM_FightGrowth)
    ->ArgName("per_side")
    ->Arg(5)
    ->Arg(15)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
