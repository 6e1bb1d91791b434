#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "records/MonsterType.h"
#include "services/AnalyticsParameter.h"

// The game's catalogue of analytics events: their names, their parameters in order, and one
// sender per event, so that every caller reports the same names. "level" is always the level
// shown to the player (1-based).
class AnalyticsEvents {
public:
    static constexpr const char* WIN = "win";
    static constexpr const char* LOSE = "lose";
    static constexpr const char* ADS_COMPLETED = "ads_completed";
    static constexpr const char* CLAIM_DAILY_REWARD = "claim_daily_reward";
    static constexpr const char* OPEN_APP_BY_NOTIFICATION = "open_app_by_notification";

    static constexpr const char* LEVEL = "level";
    static constexpr const char* ADS_COUNT = "adsCount";
    static constexpr const char* COIN = "coin";
    static constexpr const char* DAY = "day";
    static constexpr const char* WHY = "why";

    // Reasons of "ads_completed".
    static constexpr const char* WHY_BATTY_REWARD = "BattyReward";
    static constexpr const char* WHY_ADD = "Add";  // followed by the kind: "AddMelee"
    static constexpr const char* WHY_UPGRADE_UNIT = "UpgradeUnit";
    static constexpr const char* WHY_IN_GAME_BUTTON = "InGameButton";
    static constexpr const char* WHY_CLAIM_DAILY_REWARD = "ClaimDailyReward";
    static constexpr const char* WHY_END_GAME_X_COIN = "EndGameXCoin";
    static constexpr const char* WHY_CLAIM_IDLE_REWARD = "ClaimIdleReward";
    static constexpr const char* WHY_NEW_UNIT_POPUP = "NewUnitPopup";

    // Why a rewarded video's reward was granted: the "why" of "ads_completed" and, for the
    // reasons that carry one, the parameter sent before it ("coin", "day").
    struct AdsReason {
        AdsReason(std::string w, std::optional<AnalyticsParameter> d = std::nullopt)
            : why(std::move(w)), detail(std::move(d)) {}
        std::string why;
        std::optional<AnalyticsParameter> detail;
    };

    // The level flow reports only from this shown level on.
    static constexpr int FIRST_REPORTED_LEVEL = 3;

    // "win" or "lose": level, adsCount (the saved count).
    static void LevelEnd(bool isWin, int level, int64_t adsCount);
    // "ads_completed": level, then the reason's detail when it has one, then why.
    static void AdsCompleted(int level, const AdsReason& reason);
    // The reasons that are more than a name: why = "Add" + the kind's name; coin (coins
    // granted), why = "BattyReward"; day (0-based number of the gift), why = "ClaimDailyReward".
    static AdsReason AddUnitReason(MonsterType kind);
    static AdsReason BattyReason(int64_t coin);
    static AdsReason DailyRewardReason(int day);
    // "claim_daily_reward": level, day.
    static void ClaimDailyReward(int level, int day);
    // "open_app_by_notification", no parameters.
    static void OpenAppByNotification();

    static std::string KindName(MonsterType kind);
};
