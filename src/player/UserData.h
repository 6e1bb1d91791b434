#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "framework/BaseData.h"
#include "records/MonsterIngameData.h"
#include "records/MonsterType.h"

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

    // What a loaded record is brought within (a tampered one may hold anything its types
    // allow). The game replays its last level past the list, so the level only has to keep the
    // formulas defined; unit levels follow the unit table (14 looks and stat rows per kind);
    // positions stay near the grid so that arithmetic on them cannot overflow.
    static constexpr int32_t MAX_LEVEL = 9999;
    static constexpr int32_t UNIT_LEVEL_COUNT = 14;
    static constexpr int32_t MAX_COUNT = 1'000'000'000;
    static constexpr int32_t MAX_CELL = 16;
    // The last tick of the year 9999: claim times stay between 0 (never claimed) and this.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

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

    // Time since the last claim; a claim time ahead of the clock counts as now (zero).
    TimeSpan IdleOffsetTime() const;
    TimeSpan DailyOffsetTime() const;

    // Adds coins, saturating at the largest count instead of overflowing.
    void AddCoin(int64_t gain);
    // Brings every field within what the game can use: counts and levels to their limits,
    // coins to 0.., claim times to 0..MAX_TICKS. Done at every load.
    void Bound();
    // At the start of a run: claim times ahead of the clock (written while it was set ahead)
    // are taken as now and saved, so a clock once set ahead cannot lock a reward out for as
    // long. Within a run a claim time only moves forwards (ClaimTime). True when it changed.
    static bool TakeFutureClaimsAsNow(int64_t nowTicks);
    // The claim time to store for a claim at `nowTicks`: never earlier than the last one, so a
    // clock set back cannot restart a reward's wait.
    static int64_t ClaimTime(int64_t lastClaim, int64_t nowTicks);
};

void to_json(nlohmann::ordered_json& j, const UserData& data);
// Missing members keep the defaults of a new record; members of the wrong type throw.
void from_json(const nlohmann::ordered_json& j, UserData& data);
