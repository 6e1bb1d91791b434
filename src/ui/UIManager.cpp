#include "ui/UIManager.h"

#include <algorithm>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "framework/Utils.h"
#include "platform/log/Log.h"
#include "player/UserData.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "ui/EndGamePopup.h"
#include "units/Monster.h"

void UIManager::OnCreate() {
    Singleton<UIManager>::OnCreate();
}

void UIManager::OnStart() {
    SetCoinAndButton();
}

void UIManager::OnUpdate() {
    if (!toastText.empty() && engine().time().unscaledTime() >= toastEndsAt) {
        toastText.clear();
    }
}

void UIManager::ShowToastText(const std::string& text) {
    // A new toast replaces the running one.
    toastText = text;
    toastEndsAt = engine().time().unscaledTime() + TOAST_SECONDS;
    platform::Log::Info("Toast: " + text);
}

void UIManager::SetCoinAndButton() {
    coinText = Corvane::Utils::NumberToKMB(UserData::Cache()->coin);
}

void UIManager::TweenCoin(int64_t from, int64_t to) {
    (void)from;
    if (platform::Ref<AudioManager> audio = AudioManager::I()) {
        AudioManager::PlaySound(audio->reward);
    }
    coinText = Corvane::Utils::NumberToKMB(to);
}

void UIManager::SetLevelUI(int levelIndex, int maxLevel) {
    levelText = std::to_string(levelIndex + 1) + "/" + std::to_string(maxLevel);
}

void UIManager::ShowEndgamePopup(bool isWin) {
    if (platform::Ref<EndGamePopup> popup = EndGamePopup::I()) {
        popup->Show(isWin);
    }
}

void UIManager::StartFight() {
    AudioManager::PlayClick();
    SetBotUI(false);
    GameManager::I()->StartFight();
}

void UIManager::SetBotUI(bool active) {
    botActive = active;
}

void UIManager::CheckAndShowTutorial() {
    // The first-level tutorial comes with the HUD's screens.
}

void UIManager::OnMeleeClick() {
    OnSpawnClick(MonsterType::Melee);
}

void UIManager::OnRangedClick() {
    OnSpawnClick(MonsterType::Ranged);
}

bool UIManager::IsBoardFull(const UserData& userData) {
    return userData.units.size() >= Cell::AllMyPos().size();
}

const MonsterIngameData* UIManager::FindUpgradeTarget(const UserData& userData, MonsterType type) {
    if (userData.units.empty()) {
        return nullptr;
    }
    int32_t minLevel = userData.units.front().level;
    for (const MonsterIngameData& u : userData.units) {
        minLevel = std::min(minLevel, u.level);
    }
    for (const MonsterIngameData& u : userData.units) {
        if (u.type == type && u.level == minLevel) {
            return &u;
        }
    }
    return nullptr;
}

void UIManager::OnSpawnClick(MonsterType type) {
    AudioManager::PlayClick();
    std::shared_ptr<UserData> userData = UserData::Load();
    if (!IsBoardFull(*userData)) {
        if (!BuyUnit(type, 0, *userData)) {
            platform::Ref<UIManager> self(this);
            OfferVideo([self, type] {
                if (self) {
                    self->OnSpawnVideoCompleted(type, 0);
                }
            });
        }
        return;
    }
    const MonsterIngameData* target = FindUpgradeTarget(*userData, type);
    if (target == nullptr) {
        return;
    }
    if (!UpgradeUnit(*target)) {
        platform::Ref<UIManager> self(this);
        glm::ivec2 cell = target->xzPos;
        OfferVideo([self, cell] {
            if (self) {
                self->OnUpgradeVideoCompleted(cell);
            }
        });
    }
}

bool UIManager::BuyUnit(MonsterType type, int level, UserData& userData) {
    int64_t price = userData.CalCost(type, level);
    if (userData.coin < price) {
        return false;
    }
    userData.coin -= price;
    if (!GameManager::I()->SpawnMonster(type, userData, level)) {
        // Nothing was placed: the coins stay as they were.
        userData.coin += price;
    }
    SetCoinAndButton();
    return true;
}

bool UIManager::UpgradeUnit(const MonsterIngameData& unit) {
    int64_t price = UserData::Cache()->CalCost(unit.type, unit.level);
    if (UserData::Cache()->coin < price) {
        return false;
    }
    // Copied: the record the reference points into is replaced by the reload below.
    MonsterIngameData target = unit;
    if (UpgradeMonster(target.xzPos)) {
        std::shared_ptr<UserData> userData = UserData::Load();
        userData->coin -= price;
        userData->Save();
        SetCoinAndButton();
    }
    return true;
}

bool UIManager::UpgradeMonster(glm::ivec2 xzCellPos) {
    platform::Ref<Monster> unit = Monster::GetMonster(xzCellPos);
    if (unit && unit->LevelUp()) {
        Monster::SaveAllMonsterData();
        return true;
    }
    ShowToastText("HERO HAS REACHED MAXIMUM LEVEL");
    return false;
}

// --- Rewarded videos ---------------------------------------------------------------------

void UIManager::OfferVideo(std::function<void()> onComplete) {
    // No manager counts as no video ready.
    platform::Ref<AdsManager> ads = AdsManager::I();
    if (!ads || !ads->ShowRewardedAd(std::move(onComplete))) {
        ShowToastText("REWARD VIDEO NOT AVAILABLE");
    }
}

void UIManager::OnSpawnVideoCompleted(MonsterType type, int level) {
    std::shared_ptr<UserData> userData = UserData::Load();
    GameManager::I()->SpawnMonster(type, *userData, level);
    SetCoinAndButton();
    AnalyticsManager::LogEvent(
        "ads_completed",
        {AnalyticsParameter("level", GameManager::I()->Level()),
         AnalyticsParameter("why", type == MonsterType::Melee ? "AddMelee" : "AddRanged")});
}

void UIManager::OnUpgradeVideoCompleted(glm::ivec2 xzCellPos) {
    if (UpgradeMonster(xzCellPos)) {
        SetCoinAndButton();
    }
    AnalyticsManager::LogEvent("ads_completed",
                               {AnalyticsParameter("level", GameManager::I()->Level()),
                                AnalyticsParameter("why", "UpgradeUnit")});
}

void UIManager::ShowInGameRewardVideo() {
    AudioManager::PlayClick();
    platform::Ref<UIManager> self(this);
    OfferVideo([self] {
        if (self) {
            self->OnRewardVideoCompleted();
        }
    });
}

void UIManager::OnRewardVideoCompleted() {
    std::shared_ptr<UserData> userData = UserData::Load();
    int64_t gain =
        std::max(userData->CalCost(MonsterType::Melee), userData->CalCost(MonsterType::Ranged));
    userData->coin += gain;
    userData->Save();
    SetCoinAndButton();
    TweenCoin(userData->coin - gain, userData->coin);
    AnalyticsManager::LogEvent("ads_completed",
                               {AnalyticsParameter("level", GameManager::I()->Level()),
                                AnalyticsParameter("why", "InGameButton")});
}
