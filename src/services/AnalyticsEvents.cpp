/*
 * Turns game happenings into named analytics events with their parameters in a fixed order, and
 * hands each to AnalyticsManager::LogEvent. The reason builders send nothing; they only make the
 * AdsReason that AdsCompleted unpacks. No state is kept here, and an event sent before analytics
 * is ready is dropped without a sign to the caller.
 */
#include "services/AnalyticsEvents.h"

#include <utility>
#include <vector>

#include "services/AnalyticsManager.h"

void AnalyticsEvents::LevelEnd(bool isWin, int level, int64_t adsCount) {
    AnalyticsManager::LogEvent(isWin ? WIN : LOSE, {AnalyticsParameter(LEVEL, level),
                                                    AnalyticsParameter(ADS_COUNT, adsCount)});
}

void AnalyticsEvents::AdsCompleted(int level, const AdsReason& reason) {
    // Built at its full size: growing it by push_back trips a false -Wstringop-overflow of
    // g++ 12 at -O3.
    std::vector<AnalyticsParameter> parameters;
    // Three is the most it can hold: level, the optional detail and why.
    parameters.reserve(3);
    parameters.emplace_back(LEVEL, level);
    if (reason.detail) {
        parameters.push_back(*reason.detail);
    }
    parameters.emplace_back(WHY, reason.why);
    AnalyticsManager::LogEvent(ADS_COMPLETED, std::move(parameters));
}

AnalyticsEvents::AdsReason AnalyticsEvents::AddUnitReason(MonsterType kind) {
    return {WHY_ADD + KindName(kind)};
}

AnalyticsEvents::AdsReason AnalyticsEvents::BattyReason(int64_t coin) {
    return {WHY_BATTY_REWARD, AnalyticsParameter(COIN, coin)};
}

AnalyticsEvents::AdsReason AnalyticsEvents::DailyRewardReason(int day) {
    return {WHY_CLAIM_DAILY_REWARD, AnalyticsParameter(DAY, day)};
}

void AnalyticsEvents::ClaimDailyReward(int level, int day) {
    AnalyticsManager::LogEvent(CLAIM_DAILY_REWARD,
                               {AnalyticsParameter(LEVEL, level), AnalyticsParameter(DAY, day)});
}

void AnalyticsEvents::OpenAppByNotification() {
    AnalyticsManager::LogEvent(OPEN_APP_BY_NOTIFICATION, {});
}

// Every kind other than Melee is reported as "Ranged", so a further MonsterType would be counted
// there, and in "AddRanged", until it gets its own case.
std::string AnalyticsEvents::KindName(MonsterType kind) {
    return kind == MonsterType::Melee ? "Melee" : "Ranged";
}
