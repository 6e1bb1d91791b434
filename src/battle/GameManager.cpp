/*
 * Runs the battle scene's level cycle, moving the stage from Prepare to Fight to End and back.
 * InitLevel returns the stage to Prepare, picks the maps, stops whatever the last level left
 * pending and starts a routine that clears the old units and places the enemies, then the player's
 * saved army. StartFight is refused until that routine has finished. CheckEndgame then ends the
 * level once a side has no living unit, grants the reward and queues the delayed feedback and
 * popup. Monster::All is the shared list of units that set-up, free-cell search and end check all
 * read.
 */
#include "battle/GameManager.h"

#include <algorithm>
#include <string>

#include "battle/Cell.h"
#include "battle/FixWidthCamera.h"
#include "framework/ExtensionMethods.h"
#include "framework/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/ParticleEffect.h"
#include "platform/graphics/VFXPool.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "player/SettingData.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/Vibration.h"
#include "sheets/Deserializer.h"
#include "ui/UIManager.h"
#include "units/Monster.h"

using platform::Ref;
using platform::Routine;
using platform::SceneObject;

// The base class settles which instance is the singleton, so it must run first; an instance that
// is not the chosen one leaves before touching the camera or the stat sheets.
void GameManager::OnCreate() {
    Singleton<GameManager>::OnCreate();
    if (I().Get() != this) {
        return;
    }
    FixWidthCamera::Fix(engine());
    // The stat sheets must be in place before any unit exists.
    if (excelData) {
        Deserializer::Deserialize(*excelData);
    }
}

void GameManager::OnStart() {
    engine().time().SetTargetFrameRate(60);
    UserData::TakeFutureClaimsAsNow(platform::UtcClock::NowTicks());
    // Must precede InitLevel, which picks the maps and the enemy list from levelIndex.
    levelIndex = UserData::Cache()->level;
    InitLevel(true);
}

void GameManager::SetMap(const std::vector<Ref<SceneObject>>& array, int levelIndex) {
    if (array.empty()) {
        return;
    }
    int count = static_cast<int>(array.size());
    // Each map lasts nine levels and the list then repeats: with two maps, indexes 0-8 give map 0,
    // 9-17 map 1 and 18 map 0 again. A negative index counts as 0, since a negative remainder
    // would match no map and switch them all off. The empty check above keeps the modulo from
    // dividing by zero.
    int k = (std::max(levelIndex, 0) / LEVEL_NUMBER_TO_CHANGE_MAP) % count;
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject>& map = array[static_cast<size_t>(i)];
        if (!map) {
            continue;
        }
        if (i == k) {
            map->SetActive(true);
        } else if (map->ActiveInHierarchy()) {
            map->SetActive(false);
        }
    }
}

void GameManager::InitLevel(bool onStart) {
    stage = GameStage::Prepare;
    if (cellMark) {
        cellMark->SetActive(true);
    }
    SetMap(maps, levelIndex);
    SetMap(maps2, levelIndex);
    // A set-up or end of an earlier level still pending would act on this one.
    CancelEndgameTimers();
    // Two set-up routines running side by side would both clear and fill the same field.
    if (setUpRoutine.IsRunning()) {
        StopRoutine(setUpRoutine);
    }
    setUpRoutine = StartRoutine(InitLevelRoutine(onStart));
}

void GameManager::RetryLevel() {
    InitLevel(false);
}

// The raised index is stored before the set-up clamps it. With ten levels, winning index 9 stores
// 10, and the routine brings levelIndex back to 9, so the last level plays again.
void GameManager::NextLevel() {
    ++levelIndex;
    int32_t level = levelIndex;
    UserData::Change([level](UserData& data) { data.level = level; });
    AnalyticsManager::SetMaxLevel(levelIndex);
    InitLevel(false);
}

// With onStart true no co_await is reached, so the set-up runs through without pausing. Otherwise
// it yields a frame between units, and IsSettingUp stays true meanwhile.
Routine GameManager::InitLevelRoutine(bool onStart) {
    // Read afresh; the set-up places the army this record held when it began.
    std::shared_ptr<const UserData> data = UserData::Change([](UserData& record) {
        // An empty army is what marks a first run. The coins are set, not added, so a record that
        // has units must be left untouched here.
        if (!record.units.empty()) {
            return false;
        }
        MonsterIngameData first;
        first.type = MonsterType::Melee;
        first.level = 0;
        first.xzPos = MyVector2Int(0, 2);
        record.units.push_back(first);
        record.coin = FIRST_RUN_COINS;
        return true;
    });
    if (!onStart) {
        co_await platform::NextFrame{};
    }

    while (!Monster::All.empty()) {
        Ref<Monster> unit = Monster::All.front();
        // The entry leaves the list before its object is destroyed, so the loop ends without
        // relying on the unit to remove itself, and empty references are dropped too.
        Monster::All.erase(Monster::All.begin());
        if (unit) {
            unit->sceneObject().Destroy();
        }
        if (monsterContainer) {
            Corvane::Utils::DestroyAllChildren(*monsterContainer);
        }
        if (!onStart) {
            co_await platform::NextFrame{};
        }
    }

    const std::vector<LevelData>& levels = levelResource->levels;
    int count = static_cast<int>(levels.size());
    // Past the last level the last one is replayed.
    levelIndex = std::clamp(levelIndex, 0, count - 1);
    if (Ref<UIManager> ui = UIManager::I()) {
        ui->SetLevelUI(levelIndex, count);
        // The first launch has just granted the starting coins; the counter must show them.
        ui->SetCoinAndButton();
    }

    for (const MonsterIngameData& record : levels[static_cast<size_t>(levelIndex)].enemies) {
        SpawnMonster(record.type, record.xzPos, record.level, true);
        if (!onStart) {
            co_await platform::NextFrame{};
        }
    }

    // Copied: saves during the set-up (a purchase) replace the record's list.
    std::vector<MonsterIngameData> units = data->units;
    for (const MonsterIngameData& record : units) {
        glm::ivec2 cell = record.xzPos;
        if (Cell::InMyRange(cell)) {
            SpawnMonster(record.type, cell, record.level, false);
        } else {
            platform::Log::Error("Spawn hero on Enemy zone");
            std::vector<glm::ivec2> free = Cell::AllMyPos();
            // Leaves out every cell named in the saved army, not just those already filled, so a
            // misplaced unit cannot take the cell of one still to be placed. The saved record
            // keeps its old cell, and with no cell free the unit is skipped.
            std::erase_if(free, [&units](glm::ivec2 c) {
                return std::any_of(units.begin(), units.end(), [c](const MonsterIngameData& u) {
                    return glm::ivec2(u.xzPos) == c;
                });
            });
            if (!free.empty()) {
                SpawnMonster(record.type, free.front(), record.level, false);
            }
        }
        if (!onStart) {
            co_await platform::NextFrame{};
        }
    }

    if (Ref<UIManager> ui = UIManager::I()) {
        ui->CheckAndShowTutorial();
    }
}

// The unit is created first and the record is filled from it, so the saved cell is the one it
// really stands on, and a full half leaves userData unchanged.
bool GameManager::SpawnMonster(MonsterType type, UserData& userData, int level) {
    Ref<Monster> unit = SpawnMonster(type, level);
    if (!unit) {
        return false;
    }
    MonsterIngameData record;
    record.type = unit->Type();
    record.level = unit->Level();
    record.xzPos = MyVector2Int(unit->XZCellPos());
    userData.units.push_back(record);
    userData.Save();
    return true;
}

Ref<Monster> GameManager::SpawnMonster(MonsterType monsterType, int level) {
    // AllMyPos runs from (2, 0) to (-2, 2). On an empty half a ranged unit therefore gets (2, 0)
    // and the next (1, 0), while the reversed list gives melee units (-2, 2), then (-1, 2).
    std::vector<glm::ivec2> free = Cell::AllMyPos();
    for (const Ref<Monster>& unit : Monster::All) {
        if (unit) {
            std::erase(free, unit->XZCellPos());
        }
    }
    if (free.empty()) {
        return nullptr;
    }
    // Melee units fill the front row from the left, ranged units the back row from the right.
    if (monsterType == MonsterType::Melee) {
        std::reverse(free.begin(), free.end());
    }
    Ref<Monster> unit = SpawnMonster(monsterType, free.front(), level, false);
    if (!unit) {
        return nullptr;
    }
    glm::vec3 p = unit->transform().Position();
    if (spawnMonsterFx) {
        if (platform::VFXPool* pool = platform::VFXPool::Find(engine())) {
            pool->Spawn(*spawnMonsterFx.prefab, {p.x, spawnMonsterFx.position.y, p.z - 0.2f},
                        spawnMonsterFx.rotation);
        }
    }
    platform::Transform& t = unit->transform();
    // The full scale is read before shrinking, as it is the tween's target.
    glm::vec3 normal = t.LocalScale();
    t.SetLocalScale(glm::vec3(0.2f));
    platform::Tweens::Scale(t, normal, 0.4f).SetEase(platform::Ease::OutQuart);
    return unit;
}

// Does not check that the cell is free; callers choose it. It returns a unit or throws, and a copy
// without a Monster is destroyed first so that it does not stay in the scene.
Ref<Monster> GameManager::SpawnMonster(MonsterType monsterType, glm::ivec2 xzPos, int level,
                                       bool isEnemy) {
    const MonsterTemplate& templ = monsterResource->GetByType(monsterType);
    SceneObject& copy = engine().Instantiate(*templ.prefab, monsterContainer.Get());
    auto* unit = copy.GetComponent<Monster>();
    if (unit == nullptr) {
        copy.Destroy();
        throw std::runtime_error("unit template \"" + templ.prefab->name + "\" has no Monster");
    }
    copy.transform().SetPosition(Cell::ToRealPos(xzPos));
    unit->Init(level, isEnemy);
    return Ref<Monster>(unit);
}

void GameManager::StartFight() {
    // From any other stage, or before every unit stands, dead or missing units would fight.
    if (stage != GameStage::Prepare || IsSettingUp()) {
        platform::Log::Warning("StartFight ignored: the level is not ready to fight");
        return;
    }
    // Set before the units start, because CheckEndgame ignores calls in any other stage.
    stage = GameStage::Fight;
    if (cellMark) {
        cellMark->SetActive(false);
    }
    // A copy, so the loop stays valid if starting a unit changes the list.
    std::vector<Ref<Monster>> units = Monster::All;
    for (const Ref<Monster>& unit : units) {
        if (unit) {
            unit->StartFight();
        }
    }
    // A side without units would otherwise wait for a death that never comes.
    CheckEndgame();
}

void GameManager::CancelEndgameTimers() {
    for (Corvane::DisposableRoutine& timer : endgameTimers) {
        timer.Dispose();
    }
    endgameTimers.clear();
}

void GameManager::CheckEndgame() {
    if (stage != GameStage::Fight) {
        return;
    }
    bool playerAlive = false;
    bool enemyAlive = false;
    for (const Ref<Monster>& unit : Monster::All) {
        if (unit && unit->Hp() > 0) {
            (unit->IsEnemy() ? enemyAlive : playerAlive) = true;
        }
    }
    if (playerAlive && enemyAlive) {
        return;
    }
    // Leaving Fight at once makes later calls return early, so the reward is granted once per
    // fight. If neither side has a living unit, playerAlive is false and the level counts as lost.
    stage = GameStage::End;
    bool isWin = playerAlive;
    // Keeps each timer's handle so that CancelEndgameTimers can stop it when another level is set
    // up.
    auto keep = [this](Corvane::ExtensionMethods::Handle handle) {
        if (handle) {
            endgameTimers.push_back(*handle);
        }
    };
    if (isWin) {
        keep(Corvane::ExtensionMethods::Delay(*this, WIN_FEEDBACK_DELAY, [this] {
            if (winFx) {
                for (auto* fx : winFx->GetComponentsInChildren<platform::ParticleEffect>()) {
                    fx->Play();
                }
            }
            if (SettingData::VibrationEnable()) {
                Vibration::Vibrate();
            }
            AudioManager::PlaySound(AudioManager::I()->win);
        }));
    } else {
        keep(Corvane::ExtensionMethods::Delay(*this, LOSE_FEEDBACK_DELAY, [] {
            if (SettingData::VibrationEnable()) {
                Vibration::Vibrate();
            }
            AudioManager::PlaySound(AudioManager::I()->lose);
        }));
    }

    // Granted now rather than with the popup, so starting another level before the popup's delay
    // runs out cancels the popup but not the coins.
    std::shared_ptr<const UserData> data =
        UserData::Change([isWin](UserData& record) { record.AddCoin(record.GetReward(isWin)); });

    keep(Corvane::ExtensionMethods::Delay(*this, ENDGAME_POPUP_DELAY, [isWin] {
        if (Ref<UIManager> ui = UIManager::I()) {
            ui->ShowEndgamePopup(isWin);
        }
    }));

    if (Level() >= AnalyticsEvents::FIRST_REPORTED_LEVEL) {
        AnalyticsEvents::LevelEnd(isWin, Level(), data->adsCount);
    }
}
