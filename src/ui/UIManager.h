#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "battle/MonsterIngameData.h"
#include "battle/MonsterType.h"
#include "framework/Singleton.h"

class UserData;

// The heads-up display. Until its screens exist it keeps what it would show as text (coins,
// level, the last toast), which the developer overlay draws; the operations are the HUD's.
class UIManager : public Corvane::Singleton<UIManager> {
public:
    static constexpr float TOAST_TEXT_ANIM = 0.3f;
    static constexpr float TOAST_SECONDS = 1.2f;
    static constexpr int32_t AUTO_BUY_MIN_LEVEL = 4;

    // What the labels show.
    std::string coinText;
    std::string levelText;
    std::string toastText;  // empty while no toast runs
    bool botActive = true;

    void ShowToastText(const std::string& text);
    void SetCoinAndButton();
    void TweenCoin(int64_t from, int64_t to);
    void SetLevelUI(int levelIndex, int maxLevel);
    void ShowEndgamePopup(bool isWin);
    // The fight button.
    void StartFight();
    void SetBotUI(bool active);
    void CheckAndShowTutorial();

    // Purchase buttons.
    void OnMeleeClick();
    void OnRangedClick();
    void OnSpawnClick(MonsterType type);
    bool BuyUnit(MonsterType type, int level, UserData& userData);
    bool UpgradeUnit(const MonsterIngameData& unit);
    bool UpgradeMonster(glm::ivec2 xzCellPos);
    // The weakest saved unit of `type` when the weakest units include that kind.
    static const MonsterIngameData* FindUpgradeTarget(const UserData& userData, MonsterType type);
    static bool IsBoardFull(const UserData& userData);

    // Rewarded videos: the rewards of the purchase buttons' videos, and the coins-for-video
    // button with its reward.
    void OnSpawnVideoCompleted(MonsterType type, int level);
    void OnUpgradeVideoCompleted(glm::ivec2 xzCellPos);
    void ShowInGameRewardVideo();
    void OnRewardVideoCompleted();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    // Shows a rewarded video whose reward is `onComplete`, or the toast when none is ready.
    void OfferVideo(std::function<void()> onComplete);

    double toastEndsAt = 0.0;
};
