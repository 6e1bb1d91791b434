#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/Singleton.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "records/MonsterIngameData.h"
#include "records/MonsterType.h"
#include "ui/SpawnGroupUI.h"

namespace platform {
class SceneObject;
namespace ui {
class RectTransform;
}
}  // namespace platform

class EarnCoinFx;
class EndGamePopup;
class UserData;

// The heads-up display: coin and level counters, the bottom panel with the purchase groups
// and the fight button, the reward icons, toasts, the first-level tutorial and the camera
// moves between the start view and the fight view. Its elements are built and wired by the
// scene content; it never creates them.
class UIManager : public Corvane::Singleton<UIManager> {
public:
    static constexpr float TOAST_TEXT_ANIM = 0.3f;
    static constexpr int32_t AUTO_BUY_MIN_LEVEL = 4;

    platform::Ref<platform::ui::Text> coinText;
    platform::Ref<platform::SceneObject> coinContainer;
    platform::Ref<EarnCoinFx> earnCoinFx;
    platform::Ref<platform::SceneObject> bot;
    platform::Ref<EndGamePopup> endGamePopup;
    platform::Ref<platform::ui::Text> toastText;
    glm::vec3 camStartPos{0.0f};
    glm::vec3 camStartRot{0.0f};
    glm::vec3 camOffsetPos{0.0f};
    glm::vec3 camOffsetRot{0.0f};
    platform::Ref<platform::SceneObject> topUI;
    platform::Ref<platform::ui::Button> startFightBtn;
    platform::Ref<platform::SceneObject> dragTutorial;
    platform::Ref<platform::SceneObject> clickHandTutorial;
    std::array<SpawnGroupUI, 2> spawnGroupUIs;
    platform::Ref<platform::SceneObject> dailyRewardGroup;
    platform::Ref<platform::SceneObject> dailyRewardRedDot;
    platform::Ref<platform::SceneObject> idleRewardGroup;
    platform::Ref<platform::SceneObject> idleRewardRedDot;
    platform::Ref<platform::ui::Text> idleRewardNumber;
    platform::Ref<platform::ui::Text> levelText;
    std::vector<platform::Ref<platform::ui::Image>> arrProgressBarIcon;
    std::vector<glm::vec4> arrProgressBarColor;
    std::vector<platform::Ref<platform::ui::Image>> arrBoxRingIcon;
    std::vector<std::string> arrBoxRingIconSprite;
    std::array<platform::Tween, 3> arrTweenCoin;
    platform::Sequence toastTextTween;

    // The drag hint's hand: the tutorial slides it from a unit to its twin. Its fingertip is
    // at its position.
    platform::Ref<platform::SceneObject> dragTutorialHand;

    // The settings popup's own rectangle, moved with the top panel under a notch.
    platform::Ref<platform::ui::RectTransform> settingPopupRect;

    // Shows the portrait of a unit level in the buy-max button's image; the content sets it.
    std::function<void(platform::ui::RawImage&, MonsterType, int)> showPortrait;

    // --- The HUD --------------------------------------------------------------------------
    void ShowToastText(const std::string& text);
    void SetCoinAndButton();
    void TweenCoin(int64_t from, int64_t to);
    void SetLevelUI(int levelIndex, int maxLevel);
    void ShowEndgamePopup(bool isWin);
    void StartFight();
    void SetBotUI(bool active);
    void ShowDailyRewardIcon(bool active);
    void ShowIdleRewardIcon(bool active);
    void ShowDailyRewardPopup();
    void ShowIdleRewardPopup();
    void RefreshUI();

    // --- Purchase and upgrade buttons ---------------------------------------------------------
    void SetSpawnButtonUI(MonsterType type);
    void OnMeleeClick();
    void OnRangedClick();
    void OnSpawnClick(MonsterType type);
    // Pays for a unit of `level` from `userData` and places it; false when the coins are short.
    bool BuyUnit(MonsterType type, int level, UserData& userData);
    // The same on the record as it stands (loaded afresh for the purchase).
    bool BuyUnit(MonsterType type, int level);
    bool UpgradeUnit(const MonsterIngameData& unit);
    bool UpgradeMonster(glm::ivec2 xzCellPos);
    void OnSpawnVideoCompleted(MonsterType type, int level);
    void OnUpgradeVideoCompleted(glm::ivec2 xzCellPos);
    void ShowInGameRewardVideo();
    void OnRewardVideoCompleted();
    // The weakest saved unit of `type` when the weakest units include that kind.
    static const MonsterIngameData* FindUpgradeTarget(const UserData& userData, MonsterType type);
    static bool IsBoardFull(const UserData& userData);
    // The level the buy-max button offers for these coins (below 4: hidden).
    static int BuyMaxLevel(const UserData& userData, MonsterType type, int levelCount);

    // --- Tutorial and camera ---------------------------------------------------------------------
    void CheckAndShowTutorial();
    void MoveCamera(bool fight);
    bool TutorialRunning() const { return tutorial.IsRunning(); }
    // The cells of the first two saved units of one kind and level, the pair the drag hint
    // shows merging; none when every unit differs.
    static std::optional<std::array<glm::ivec2, 2>> FindTwins(const UserData& userData);
    // How far along its way from a unit to its twin the drag hand is at `seconds` of real
    // time: 0 (on the unit) to 1 (on the twin), resting at both ends, then over again.
    static float DragHandProgress(double seconds);
    static constexpr double DRAG_HAND_LOOP_SECONDS = 1.8;

    void OnCreate() override;
    void OnStart() override;

private:
    platform::Routine RefreshUIRoutine();
    platform::Routine TutorialStepRoutine();
    void MoveToSafeArea();
    // The drag hand between the twins as they stand now, or hidden without a pair.
    void PlaceDragHand(double seconds);
    // A UI position (canvas units from the centre) over a unit standing in `cell`.
    std::optional<glm::vec2> CanvasOverCell(glm::ivec2 cell) const;
    void CaptureCameraStart();
    static void Show(const platform::Ref<platform::SceneObject>& element, bool active);
    int LevelCount(MonsterType type) const;

    platform::RoutineHandle tutorial;
};
