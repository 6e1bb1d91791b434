#include "player/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"

namespace {

// Unit levels stay far below 62 in play; a tampered record must not make the sums undefined,
// so they wrap like the 64-bit integers of the stored form would.
int64_t Add(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t Mul(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

int64_t ToInt64(double value) {
    constexpr double LIMIT = 9.2233720368547758e18;
    if (value >= LIMIT) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -LIMIT) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

// Rounded to nearest, halves to even.
int64_t PowerOfTwo(int32_t exponent) {
    return ToInt64(std::nearbyint(std::pow(2.0, exponent)));
}

}  // namespace

int64_t UserData::CalCost(MonsterType type) const {
    int64_t sum = 0;
    for (const MonsterIngameData& unit : units) {
        if (unit.type == type) {
            sum = Add(sum, PowerOfTwo(unit.level));
        }
    }
    return Add(COST_BASE, Mul(COST_PER_INC, sum));
}

int64_t UserData::CalCost(MonsterType type, int32_t unitLevel) const {
    if (unitLevel == 0) {
        return CalCost(type);
    }
    int64_t n = PowerOfTwo(unitLevel);
    int64_t c = CalCost(type);
    // n * (n - 1) is even, so halving first keeps the division exact without the overflow.
    int64_t pairs = n % 2 == 0 ? Mul(n / 2, n - 1) : Mul(n, (n - 1) / 2);
    return Add(Mul(n, c), Mul(200, pairs));
}

int64_t UserData::GetReward(bool /*isWin*/) const {
    const int32_t l = level;
    // Steps up by one every five levels.
    const int32_t tier = l / 5 + 1;
    double r = std::pow(static_cast<double>(REWARD_PER_INC), l) * static_cast<double>(REWARD_BASE) *
               static_cast<double>(tier);
    // Halves to even, as the default rounding mode does.
    double reward = std::nearbyint(r);
    if (l > 90) {
        double cap = 10.0 * std::pow(static_cast<double>(l), 3);
        reward = std::nearbyint(std::min(reward, cap));
    }
    return ToInt64(reward);
}

namespace {

// Times are bounded at load, but the clock may move back during a run.
UserData::TimeSpan Since(int64_t claim) {
    const int64_t now = platform::UtcClock::NowTicks();
    return UserData::TimeSpan(claim >= now ? 0 : Add(now, -claim));
}

}  // namespace

UserData::TimeSpan UserData::IdleOffsetTime() const {
    return Since(claimIdleRewardTime);
}

UserData::TimeSpan UserData::DailyOffsetTime() const {
    return Since(claimDailyRewardTime);
}

void UserData::AddCoin(int64_t gain) {
    int64_t sum = 0;
    if (__builtin_add_overflow(coin, gain, &sum)) {
        sum = gain > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    coin = std::max<int64_t>(0, sum);
}

void UserData::Bound() {
    coin = std::max<int64_t>(0, coin);
    level = std::clamp(level, 0, MAX_LEVEL);
    adsCount = std::clamp(adsCount, 0, MAX_COUNT);
    dailyRewardIndex = std::clamp(dailyRewardIndex, 0, MAX_COUNT);
    claimIdleRewardTime = std::clamp<int64_t>(claimIdleRewardTime, 0, MAX_TICKS);
    claimDailyRewardTime = std::clamp<int64_t>(claimDailyRewardTime, 0, MAX_TICKS);
    for (MonsterIngameData& unit : units) {
        unit.level = std::clamp(unit.level, 0, UNIT_LEVEL_COUNT - 1);
        unit.xzPos.x = std::clamp(unit.xzPos.x, -MAX_CELL, MAX_CELL);
        unit.xzPos.y = std::clamp(unit.xzPos.y, -MAX_CELL, MAX_CELL);
    }
}

bool UserData::TakeFutureClaimsAsNow(int64_t nowTicks) {
    bool changed = false;
    try {
        Change([nowTicks, &changed](UserData& record) {
            for (int64_t* claim : {&record.claimIdleRewardTime, &record.claimDailyRewardTime}) {
                if (*claim > nowTicks) {
                    *claim = std::max<int64_t>(0, nowTicks);
                    changed = true;
                }
            }
            if (changed) {
                platform::Log::Info("UserData: claim times ahead of the clock taken as now");
            }
            return changed;
        });
    } catch (const std::exception& e) {
        // The cached record holds the change; the next save writes it.
        platform::Log::Error(std::string("UserData: ") + e.what());
    }
    return changed;
}

int64_t UserData::ClaimTime(int64_t lastClaim, int64_t nowTicks) {
    return std::max(lastClaim, nowTicks);
}

void to_json(nlohmann::ordered_json& j, const UserData& data) {
    j = nlohmann::ordered_json{{"coin", data.coin},
                               {"level", data.level},
                               {"adsCount", data.adsCount},
                               {"claimIdleRewardTime", data.claimIdleRewardTime},
                               {"dailyRewardIndex", data.dailyRewardIndex},
                               {"claimDailyRewardTime", data.claimDailyRewardTime},
                               {"units", data.units}};
}

void from_json(const nlohmann::ordered_json& j, UserData& data) {
    if (!j.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "the player record must be an object",
                                                         &j);
    }
    using platform::JsonText;
    // A number that does not fit its field makes the record unreadable (it is kept aside and
    // a new one started) rather than being saved back wrapped.
    JsonText::ReadInteger(j, "coin", data.coin);
    JsonText::ReadInteger(j, "level", data.level);
    JsonText::ReadInteger(j, "adsCount", data.adsCount);
    JsonText::ReadInteger(j, "claimIdleRewardTime", data.claimIdleRewardTime);
    JsonText::ReadInteger(j, "dailyRewardIndex", data.dailyRewardIndex);
    JsonText::ReadInteger(j, "claimDailyRewardTime", data.claimDailyRewardTime);
    if (auto it = j.find("units"); it != j.end()) {
        it->get_to(data.units);
    }
    data.Bound();
}
