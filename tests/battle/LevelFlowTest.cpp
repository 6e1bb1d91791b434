/*
 * Follows levels from set-up through the fight to the end and on to the next level or a retry, in
 * the real game scene. It checks what set-up builds from the saved record, how new units are
 * placed and stored, and in which order payment, sound, popup and analytics follow the last death.
 * Most tests use the fixture's own scene; those that need several starts build one per case with
 * SceneFrom, and LevelEndTest runs as a parameterised suite.
 */
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "battle/Cell.h"
#include "looks/LookCatalog.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/log/Log.h"
#include "services/AnalyticsManager.h"
#include "services/AudioOutput.h"
#include "services/Vibration.h"
#include "support/Records.h"
#include "ui/EndGamePopup.h"
#include "ui/UIManager.h"

namespace {

using LevelFlowTest = GameSceneFixture;

using testsupport::Saved;
using testsupport::Unit;

// A game scene of its own, started from `saved` as a later run of the program would.
std::unique_ptr<platform::HeadlessDriver> SceneFrom(UserData saved) {
    // The store is closed and the caches emptied before the record is saved, and the cache is
    // emptied again afterwards, so that the scene loads the record instead of finding it in
    // memory. The caller must keep the returned driver for as long as it uses the scene.
    platform::KeyValueStore::CloseShared();
    Corvane::LocalData::Reset();
    UserData::ResetCache();
    saved.Save();
    UserData::ResetCache();
    auto d = std::make_unique<platform::HeadlessDriver>(1.0 / 60.0);
    content::RegisterGameScenes(d->engine(), content::BattleData::Load(MA_ASSETS_DIR));
    d->engine().LoadScene(content::LOADING_SCENE);
    // Through the loading screen until the game scene has started, then one frame more.
    for (int i = 0; i < 600 && !(GameManager::I() && GameManager::I()->IsStarted()); ++i) {
        // The limit of 600 frames, 10 seconds of virtual time, keeps a scene that never starts
        // from hanging the test.
        d->Step();
    }
    d->Step();
    return d;
}

TEST_F(LevelFlowTest, FirstLaunchGivesOneMeleeUnitAndExactly1000Coins) {
    Start();
    std::vector<platform::Ref<Monster>> mine = Units(false);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]->Type(), MonsterType::Melee);
    EXPECT_EQ(mine[0]->Level(), 0);
    EXPECT_EQ(mine[0]->XZCellPos(), glm::ivec2(0, 2));
    // The counter shows the starting coins at once, not after the next refresh.
    EXPECT_EQ(UIManager::I()->coinText->text, "1000");
    Restart();
    std::shared_ptr<UserData> stored = UserData::Load();
    EXPECT_EQ(stored->coin, 1000);
    ASSERT_EQ(stored->units.size(), 1u);
    EXPECT_EQ(stored->units[0], Unit(MonsterType::Melee, 0, 0, 2));
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
    EXPECT_FALSE(Units(true).empty());
}

TEST_F(LevelFlowTest, NewUnitsFillTheFrontFromTheLeftAndTheBackFromTheRight) {
    Start();
    std::shared_ptr<UserData> data = UserData::Load();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game().SpawnMonster(MonsterType::Melee, *data, 0));
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(game().SpawnMonster(MonsterType::Ranged, *data, 1));
    }
    // (0, 2) holds the first-launch unit, so the third melee unit skips it.
    std::vector<glm::ivec2> expected = {{-2, 2}, {-1, 2}, {1, 2}, {2, 0}, {1, 0}, {0, 0}};
    Restart();
    std::shared_ptr<UserData> stored = UserData::Load();
    ASSERT_EQ(stored->units.size(), 7u);
    // Record 0 is the first-launch unit, so new unit i is record i + 1. The records keep the order
    // in which the units were added.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(glm::ivec2(stored->units[i + 1].xzPos), expected[i]) << i;
        EXPECT_TRUE(UnitAt(expected[i])) << i;
    }
    // Records 1 to 3 are the melee units, so record 4 is the first ranged one, spawned with level
    // 1.
    EXPECT_EQ(stored->units[4].level, 1);
}

TEST_F(LevelFlowTest, AFullHalfTakesNoUnitAndSavesNothing) {
    std::vector<MonsterIngameData> army;
    // One unit on each of the player's cells leaves none free for either kind.
    for (glm::ivec2 c : Cell::AllMyPos()) {
        army.push_back(Unit(MonsterType::Ranged, 0, c.x, c.y));
    }
    Start(Saved(0, 5000, army));
    std::shared_ptr<UserData> data = UserData::Load();
    EXPECT_FALSE(game().SpawnMonster(MonsterType::Ranged, 0));
    EXPECT_FALSE(game().SpawnMonster(MonsterType::Melee, *data, 0));
    Restart();
    // The whole list is compared, so an added record and a changed one would both show.
    EXPECT_EQ(UserData::Load()->units, army);
}

// The six battlefields are whole, so they take turns as one group; the second stays empty.
// A stored level past the list chooses before the set-up limits it: 500 / 9 = 55, and
// 55 mod 6 = 1.
TEST_F(LevelFlowTest, TheEnvironmentChangesEveryNineLevelsAndWrapsRound) {
    struct Case {
        int levelIndex;
        size_t shown;
    };
    // The cases sit on both sides of a change: 8 / 9 = 0 and 9 / 9 = 1. Level 54 gives 54 / 9 = 6,
    // one past the last map, and wraps to 0.
    for (Case c : {Case{0, 0}, Case{8, 0}, Case{9, 1}, Case{27, 3}, Case{45, 5}, Case{54, 0},
                   Case{500, 1}}) {
        // One scene per case: the choice is made at set-up from the saved level.
        auto d = SceneFrom(Saved(c.levelIndex, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
        GameManager& gm = *GameManager::I();
        ASSERT_EQ(gm.maps.size(), 6u);
        EXPECT_TRUE(gm.maps2.empty());
        for (size_t i = 0; i < gm.maps.size(); ++i) {
            EXPECT_EQ(gm.maps[i]->Name(),
                      looks::EnvironmentName(static_cast<int>(i) / looks::ENV_PER_GROUP,
                                             static_cast<int>(i) % looks::ENV_PER_GROUP));
            // Checked for every map, so the chosen one must be active and the other five must not.
            EXPECT_EQ(gm.maps[i]->ActiveInHierarchy(), i == c.shown)
                << c.levelIndex << " map " << i;
        }
    }
}

TEST_F(LevelFlowTest, AStoredLevelPastTheListReplaysTheLastLevel) {
    Start(Saved(500, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
    int count = static_cast<int>(game().levelResource->levels.size());
    // The index counts from 0 and Level() from 1, so with 60 levels the last has index 59 and is
    // shown as "60/60".
    EXPECT_EQ(game().levelIndex, count - 1);
    EXPECT_EQ(game().Level(), count);
    EXPECT_EQ(UIManager::I()->levelText->text, std::to_string(count) + "/" + std::to_string(count));
    EXPECT_EQ(Units(true).size(), game().levelResource->levels.back().enemies.size());
}

TEST_F(LevelFlowTest, ASavedUnitOnTheEnemyHalfMovesToAFreeCell) {
    platform::LogCapture log;
    // The second record stands on row 4, one of the enemy's rows 3 to 5. The unit is moved and not
    // dropped, so both records still give a unit.
    Start(Saved(0, 0, {Unit(MonsterType::Melee, 0, 2, 0), Unit(MonsterType::Ranged, 0, 0, 4)}));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Spawn hero on Enemy zone"));
    // (2, 0) is taken by the first record, so the first free cell is (1, 0).
    platform::Ref<Monster> moved = UnitAt({1, 0});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Type(), MonsterType::Ranged);
    EXPECT_EQ(Units(false).size(), 2u);
}

// One way for a fight to end. The side killed first decides, so win equals killEnemiesFirst in
// each case. The flag killPlayersToo kills the remaining side in the same frame, which means the
// enemies when the player's units died first.
struct EndCase {
    const char* name;
    bool killEnemiesFirst;
    bool killPlayersToo;
    bool win;
};

class LevelEndTest : public GameSceneFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEndTest, PaysAtOnceThenFeedbackThenPopup) {
    const EndCase& c = GetParam();
    Start(Saved(3, 100, {Unit(MonsterType::Melee, 0, 0, 2)}));
    platform::RecordingAudioBackend* audio = engine().System<AudioOutput>().Recording();
    ASSERT_NE(audio, nullptr);
    game().StartFight();
    ASSERT_EQ(game().Stage(), GameStage::Fight);
    // A base value, so that only vibrations added after this point are counted.
    int64_t vibrations = Vibration::Count();
    // Both sides' last units may die in the same frame: the first death handled decides.
    if (c.killEnemiesFirst) {
        KillAll(true);
        if (c.killPlayersToo) {
            KillAll(false);
        }
    } else {
        KillAll(false);
        if (c.killPlayersToo) {
            KillAll(true);
        }
    }
    // No frame has been stepped since the kills, so the stage and the payment must come from
    // handling the death itself.
    EXPECT_EQ(game().Stage(), GameStage::End);
    std::shared_ptr<UserData> cached = UserData::Cache();
    // Made only to ask for the reward of the level that was played, and never saved. The sum holds
    // even if the cached record has already moved on to another level.
    UserData level3;
    level3.level = 3;
    EXPECT_EQ(cached->coin, 100 + level3.GetReward(c.win)) << "paid before any feedback";
    EXPECT_TRUE(audio->OneShots("win").empty());
    EXPECT_TRUE(audio->OneShots("lose").empty());
    // Every layer of the win effect waits for the win.
    ASSERT_TRUE(game().winFx);
    std::vector<platform::ParticleEffect*> winLayers =
        game().winFx->GetComponentsInChildren<platform::ParticleEffect>();
    // With an empty list, the loops over the layers would pass without checking anything.
    ASSERT_GE(winLayers.size(), 2u);
    for (platform::ParticleEffect* layer : winLayers) {
        EXPECT_FALSE(layer->IsAlive()) << layer->sceneObject().Name();
    }

    // Times add up from the last death. At 1.05 s a win has sounded and a loss is still silent, at
    // 1.25 s a loss has sounded and the popup is still closed, and at 2.55 s the popup is open.
    StepSeconds(1.05);
    EXPECT_EQ(audio->OneShots("win").size(), c.win ? 1u : 0u);
    for (platform::ParticleEffect* layer : winLayers) {
        EXPECT_EQ(layer->IsAlive(), c.win) << layer->sceneObject().Name();
    }
    EXPECT_TRUE(audio->OneShots("lose").empty());
    StepSeconds(0.2);
    EXPECT_EQ(audio->OneShots("lose").size(), c.win ? 0u : 1u);
    EXPECT_EQ(Vibration::Count(), vibrations + 1);
    EXPECT_FALSE(EndGamePopup::I()->IsShown());
    StepSeconds(1.3);
    ASSERT_TRUE(EndGamePopup::I()->IsShown());
    EXPECT_EQ(EndGamePopup::I()->IsWin(), c.win);
}

// The values follow the field order: name, killEnemiesFirst, killPlayersToo, win. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ends, LevelEndTest,
                         ::testing::Values(EndCase{"Win", true, false, true},
                                           EndCase{"Loss", false, false, false},
                                           EndCase{"SameFrameEnemyFirst", true, true, true},
                                           EndCase{"SameFramePlayerFirst", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, WinAndLoseEventsAreSentFromLevelThreeOn) {
    using Event = platform::ScriptedAnalyticsService::Event;
    struct Case {
        int levelIndex;
        bool win;
        std::vector<Event> sent;
    };
    // The first number is the stored index, while the event carries the shown level. Index 1 is
    // level 2 and sends nothing; index 2 is level 3, the first to send.
    const std::vector<Case> cases = {
        {1, true, {}},
        {2, true, {{"win", {AnalyticsParameter("level", 3), AnalyticsParameter("adsCount", 0)}}}},
        {4, false, {{"lose", {AnalyticsParameter("level", 5), AnalyticsParameter("adsCount", 0)}}}},
    };
    for (const Case& c : cases) {
        auto d = SceneFrom(Saved(c.levelIndex, 0, {Unit(MonsterType::Melee, 0, 0, 2)}));
        platform::ScriptedAnalyticsService* analytics =
            d->engine().System<platform::AnalyticsSystem>().Scripted();
        ASSERT_NE(analytics, nullptr);
        // Without this, an empty event list could simply mean that the services were not ready.
        ASSERT_TRUE(AnalyticsManager::I()->ServicesInitialized());
        GameManager::I()->StartFight();
        // Loops over a copy, because a death may change the shared list while the loop is running.
        for (const platform::Ref<Monster>& u : std::vector<platform::Ref<Monster>>(Monster::All)) {
            // Picks the side to kill: the enemies for a win, the player's units for a loss.
            if (u && u->IsEnemy() == c.win) {
                // Hit points are 64-bit and the damage is an int, so the value is capped before
                // the cast.
                u->TakeDamage(static_cast<int>(std::min<int64_t>(u->Hp(), INT32_MAX)));
            }
        }
        d->Step(5);
        EXPECT_EQ(analytics->Events(), c.sent) << "shown level " << c.levelIndex + 1;
    }
}

TEST_F(LevelFlowTest, RetryBringsBackTheWholeArmyAndTheSameEnemies) {
    Start(Saved(0, 0, {Unit(MonsterType::Melee, 0, 0, 2), Unit(MonsterType::Ranged, 0, 2, 0)}));
    size_t enemies = Units(true).size();
    game().StartFight();
    KillAll(false);
    ASSERT_EQ(game().Stage(), GameStage::End);
    // Longer than the 2.55 s after which LevelEndTest finds the popup open, so Continue is called
    // on a shown popup.
    StepSeconds(3.0);
    EndGamePopup::I()->Continue();
    WaitForPrepare();
    EXPECT_EQ(game().levelIndex, 0);
    std::vector<platform::Ref<Monster>> mine = Units(false);
    ASSERT_EQ(mine.size(), 2u);
    for (const platform::Ref<Monster>& u : mine) {
        EXPECT_EQ(u->Hp(), u->MaxHp());
    }
    EXPECT_EQ(Units(true).size(), enemies);
}

TEST_F(LevelFlowTest, FightCannotStartTwiceOrBeforeTheSetUpEnds) {
    Start();
    game().StartFight();
    KillAll(true);
    ASSERT_EQ(game().Stage(), GameStage::End);
    // Capturing starts after the accepted StartFight, so the two messages counted below belong to
    // the call at the end and the call during set-up.
    platform::LogCapture log;
    game().StartFight();
    EXPECT_EQ(game().Stage(), GameStage::End);
    game().NextLevel();
    // No frame is stepped after NextLevel, so the set-up is still running when StartFight is
    // called.
    ASSERT_TRUE(game().IsSettingUp());
    game().StartFight();
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
    EXPECT_EQ(log.Count("StartFight ignored"), 2u);
}

TEST_F(LevelFlowTest, ALevelLeftBeforeItsPopupDoesNotOpenItLater) {
    Start();
    game().StartFight();
    KillAll(true);
    // Called with no time passed since the last death, so the popup of the old level is still to
    // come. The 3 seconds that follow are longer than it would take to open.
    game().NextLevel();
    StepSeconds(3.0);
    EXPECT_FALSE(EndGamePopup::I()->IsShown());
    EXPECT_EQ(game().Stage(), GameStage::Prepare);
}

}  // namespace
