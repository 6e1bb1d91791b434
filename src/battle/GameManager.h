#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/LevelResource.h"
#include "battle/MonsterResource.h"
#include "framework/DisposableRoutine.h"
#include "framework/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "records/GameStage.h"
#include "records/MonsterType.h"
#include "sheets/SerializableSet.h"
#include "units/EffectTemplate.h"

namespace platform {
class SceneObject;
}  // namespace platform

class Monster;
class UserData;

// The one controller of the game scene: sets up each level, creates units, starts the fight
// and ends the level when at most one side still has living units.
class GameManager : public Corvane::Singleton<GameManager> {
public:
    static constexpr int LEVEL_NUMBER_TO_CHANGE_MAP = 9;
    static constexpr float WIN_FEEDBACK_DELAY = 1.0f;
    static constexpr float LOSE_FEEDBACK_DELAY = 1.2f;
    static constexpr float ENDGAME_POPUP_DELAY = 2.5f;
    static constexpr int64_t FIRST_RUN_COINS = 1000;

    // --- Scene wiring -------------------------------------------------------------------
    std::shared_ptr<const SerializableSet> excelData;
    std::shared_ptr<const MonsterResource> monsterResource;
    std::shared_ptr<const LevelResource> levelResource;
    platform::Ref<platform::SceneObject> monsterContainer;
    EffectTemplate spawnMonsterFx;
    // The win effect in the scene: every particle effect at and below it plays at a win.
    platform::Ref<platform::SceneObject> winFx;
    std::vector<platform::Ref<platform::SceneObject>> maps;
    std::vector<platform::Ref<platform::SceneObject>> maps2;
    platform::Ref<platform::SceneObject> cellMark;

    // --- State --------------------------------------------------------------------------
    int levelIndex = 0;
    GameStage Stage() const { return stage; }
    // The level number shown to the player.
    int Level() const { return levelIndex + 1; }
    // The set-up routine is still placing units.
    bool IsSettingUp() const { return setUpRoutine.IsRunning(); }

    void InitLevel(bool onStart);
    void RetryLevel();
    void NextLevel();
    void StartFight();
    void CheckEndgame();

    // A new player unit on the first free cell, added to `userData` and saved; false when the
    // player's half is full.
    bool SpawnMonster(MonsterType type, UserData& userData, int level);
    platform::Ref<Monster> SpawnMonster(MonsterType monsterType, int level);
    platform::Ref<Monster> SpawnMonster(MonsterType monsterType, glm::ivec2 xzPos, int level,
                                        bool isEnemy);

    void OnCreate() override;
    void OnStart() override;

private:
    static void SetMap(const std::vector<platform::Ref<platform::SceneObject>>& array,
                       int levelIndex);
    platform::Routine InitLevelRoutine(bool onStart);
    void CancelEndgameTimers();

    GameStage stage = GameStage::Prepare;
    platform::RoutineHandle setUpRoutine;
    std::vector<Corvane::DisposableRoutine> endgameTimers;
};
