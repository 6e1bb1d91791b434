/*
 * Builds analytics events as a name plus an ordered parameter list and hands them to
 * AnalyticsManager::LogEvent, which queues them or drops them while its services are not
 * initialised. Nothing is stored here and no sender returns a result, so a caller cannot tell
 * whether its event was kept.
 */
#include "services/AnalyticsEvents.h"

#include "services/AnalyticsManager.h"

void AnalyticsEvents::LevelEnd(bool isWin, int level, int64_t adsCount) {
    AnalyticsManager::LogEvent(isWin ? WIN : LOSE, {AnalyticsParameter(LEVEL, level),
                                                    AnalyticsParameter(ADS_COUNT, adsCount)});
}

void AnalyticsEvents::AdsCompleted(int level, const std::string& why) {
    AnalyticsManager::LogEvent(ADS_COMPLETED,
                               {AnalyticsParameter(LEVEL, level), AnalyticsParameter(WHY, why)});
}

void AnalyticsEvents::AdsCompletedAddUnit(int level, MonsterType kind) {
    // KindName returns a std::string, which makes the + a concatenation: Melee gives "AddMelee".
    AdsCompleted(level, WHY_ADD + KindName(kind));
}

void AnalyticsEvents::AdsCompletedBatty(int level, int64_t coin) {
    AnalyticsManager::LogEvent(ADS_COMPLETED,
                               {AnalyticsParameter(LEVEL, level), AnalyticsParameter(COIN, coin),
                                AnalyticsParameter(WHY, WHY_BATTY_REWARD)});
}

void AnalyticsEvents::AdsCompletedDailyReward(int level, int day) {
    AnalyticsManager::LogEvent(ADS_COMPLETED,
                               {AnalyticsParameter(LEVEL, level), AnalyticsParameter(DAY, day),
                                AnalyticsParameter(WHY, WHY_CLAIM_DAILY_REWARD)});
}

void AnalyticsEvents::ClaimDailyReward(int level, int day) {
    AnalyticsManager::LogEvent(CLAIM_DAILY_REWARD,
                               {AnalyticsParameter(LEVEL, level), AnalyticsParameter(DAY, day)});
}

void AnalyticsEvents::OpenAppByNotification() {
    AnalyticsManager::LogEvent(OPEN_APP_BY_NOTIFICATION, {});
}

std::string AnalyticsEvents::KindName(MonsterType kind) {
    // Any kind other than Melee is reported as "Ranged", so a kind added to MonsterType needs its
    // own case here.
    return kind == MonsterType::Melee ? "Melee" : "Ranged";
}
