#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "battle/MonsterIngameData.h"
#include "battle/MonsterType.h"
#include "framework/BaseData.h"

// The player's whole progress, stored as one encrypted entry, and the economy's formulas.
class UserData : public Corvane::BaseData<UserData> {
public:
    // A span of UTC ticks (100 ns).
    using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    static constexpr std::string_view CLASS_NAME = "UserData";

    static constexpr int64_t COST_BASE = 200;
    static constexpr int64_t COST_PER_INC = 200;
    static constexpr int64_t REWARD_BASE = 1000;
    static constexpr float REWARD_PER_INC = 1.1f;
    static constexpr int64_t MAX_OFFLINE_REWARD_RATIO = 10;

    // Stored in this order.
    int64_t coin = 0;
    int32_t level = 0;
    int32_t adsCount = 0;
    int64_t claimIdleRewardTime = 0;
    int32_t dailyRewardIndex = 0;
    int64_t claimDailyRewardTime = 0;
    std::vector<MonsterIngameData> units;

    // Price of one new level-0 unit: every owned unit of the kind counts as 2^level.
    int64_t CalCost(MonsterType type) const;
    // Price of one new unit of `level`: what 2^level level-0 units bought one after another
    // would cost.
    int64_t CalCost(MonsterType type, int32_t unitLevel) const;
    // Coins for ending the current level; a loss pays as much as a win.
    int64_t GetReward(bool isWin) const;

    TimeSpan IdleOffsetTime() const;
    TimeSpan DailyOffsetTime() const;
};

void to_json(nlohmann::ordered_json& j, const UserData& data);
// Missing members keep the defaults of a new record; members of the wrong type throw.
void from_json(const nlohmann::ordered_json& j, UserData& data);
