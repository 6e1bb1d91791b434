/*
 * Checks the player's record in three respects: the prices and rewards computed from it, the time
 * since each claim, and its way through storage. The storage tests save a record or plant its text
 * under the record's key, use Restart and ResetCache to act as a later start, and read it again
 * through Cache. A load gives the record as saved, a record with its values brought within bounds,
 * or a fresh one with the old text kept as a backup. The cache is static and outlives a single
 * test, so it must be dropped before a load that is meant to read the store.
 */
#include "player/UserData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "framework/LocalData.h"
#include "framework/Security.h"
#include "framework/StoreFixture.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Utf8.h"
#include "platform/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/time/UtcClock.h"
#include "support/Records.h"

namespace {

using testsupport::Unit;

// A unit of level L counts as 2^L level-0 units of its type, and the next level-0 unit costs 200
// plus 200 for each one already there. A purchase at level L is the sum of 2^L such steps: for an
// empty army at level 2, 200 + 400 + 600 + 800 = 2000.
TEST(UserDataEconomy, PriceTable) {
    struct Case {
        const char* army;
        std::vector<MonsterIngameData> units;
        int32_t level;
        int64_t melee;
        int64_t ranged;
    };
    // With four melee equivalents the next level-0 unit costs 200 + 4 * 200 = 1000, and a level-1
    // unit costs 1000 + 1200 = 2200. The ranged prices stay those of an empty army, because each
    // type is counted on its own.
    const std::vector<MonsterIngameData> mixed = {
        Unit(MonsterType::Melee, 0), Unit(MonsterType::Melee, 0), Unit(MonsterType::Melee, 1)};
    for (const Case& c : {
             Case{"empty", {}, 0, 200, 200},
             Case{"empty", {}, 1, 600, 600},
             Case{"empty", {}, 2, 2000, 2000},
             Case{"empty", {}, 3, 7200, 7200},
             // Two level-0 and one level-1 melee: four level-0 equivalents.
             Case{"mixed", mixed, 0, 1000, 200},
             Case{"mixed", mixed, 1, 2200, 600},
             Case{"one level 13", {Unit(MonsterType::Ranged, 13)}, 0, 200, 200 + 200 * 8192},
         }) {
        UserData data;
        data.units = c.units;
        EXPECT_EQ(data.CalCost(MonsterType::Melee, c.level), c.melee) << c.army << " " << c.level;
        EXPECT_EQ(data.CalCost(MonsterType::Ranged, c.level), c.ranged) << c.army << " " << c.level;
    }
}

TEST(UserDataEconomy, LevelZeroPriceIsTheBasicPrice) {
    UserData data;
    // The two types get different counts, 4 ranged and 16 melee equivalents, so the prices are
    // 1000 and 3400 and a mix-up of types in either overload would show.
    data.units = {Unit(MonsterType::Ranged, 2), Unit(MonsterType::Melee, 4)};
    for (MonsterType type : {MonsterType::Melee, MonsterType::Ranged}) {
        EXPECT_EQ(data.CalCost(type, 0), data.CalCost(type));
    }
}

// Up to level 90 the reward is 1000 * 1.1^level * (level / 5 + 1) with integer division, so it
// jumps at each multiple of five: 1464 at level 4, 3221 at level 5. From level 91 it is 10 *
// level^3.
TEST(UserDataEconomy, RewardTable) {
    struct Case {
        int32_t level;
        int64_t reward;
    };
    // Level 20 depends on the growth factor being the float 1.1f widened to double. The float is
    // slightly above 1.1, which gives about 33637.51 and rounds to 33638; a double 1.1 would land
    // just under 33637.5 and round to 33637.
    for (Case c :
         {Case{0, 1000}, Case{1, 1100}, Case{4, 1464}, Case{5, 3221}, Case{9, 4716}, Case{10, 7781},
          Case{20, 33638}, Case{91, 10 * 91 * 91 * 91}, Case{100, 10 * 100 * 100 * 100}}) {
        UserData data;
        data.level = c.level;
        EXPECT_EQ(data.GetReward(true), c.reward) << c.level;
        EXPECT_EQ(data.GetReward(false), c.reward) << c.level;
    }
    // Level 90 is the last on the growth curve and pays about 100.9 million, while level 91 in the
    // table pays only 7,535,710. The pair pins the exact level at which the formula changes.
    UserData data;
    data.level = 90;
    EXPECT_GT(data.GetReward(true), 100'000'000);
    // The result is rounded to the nearest whole number, not cut off: level 9 comes to about
    // 4715.9 and pays 4716.
    double expected =
        std::pow(static_cast<double>(1.1f), 90) * 1000.0 * static_cast<double>(90 / 5 + 1);
    EXPECT_EQ(data.GetReward(true), static_cast<int64_t>(std::nearbyint(expected)));
}

// The cube of INT32_MAX and 2^1000 are both far beyond 64 bits, so the formulas have to bound
// their inputs or results. Only the reward's sign is checked; the two price calls just have to
// return, and a build that traps signed overflow would stop in them.
TEST(UserDataEconomy, TamperedLevelsDoNotOverflow) {
    UserData data;
    data.level = INT32_MAX;
    EXPECT_GT(data.GetReward(true), 0);
    data.units = {Unit(MonsterType::Melee, 1000), Unit(MonsterType::Melee, 1000)};
    data.CalCost(MonsterType::Melee);
    data.CalCost(MonsterType::Melee, 1000);
}

TEST(UserDataClock, OffsetsCountFromTheClaimTimes) {
    // The clock moves only when told to, so the offsets can be compared exactly. After 7200 s the
    // idle claim, made at the start, is two hours old, and the daily claim, set 3 s earlier, is
    // 7203 s old.
    platform::UtcClock::Manual clock(platform::UtcClock::FromUnixSeconds(1'700'000'000));
    UserData data;
    // Never claimed: about two thousand years.
    EXPECT_GT(std::chrono::duration_cast<std::chrono::hours>(data.IdleOffsetTime()).count(),
              2000LL * 365 * 24);
    data.claimIdleRewardTime = clock.Now();
    data.claimDailyRewardTime = clock.Now() - 3 * platform::UtcClock::TICKS_PER_SECOND;
    clock.AdvanceSeconds(7200);
    EXPECT_EQ(data.IdleOffsetTime(), std::chrono::hours(2));
    EXPECT_EQ(data.DailyOffsetTime(), std::chrono::seconds(7203));
}

class UserDataStoreTest : public StoreFixture {
protected:
    // Dropped on both sides of a test: here so that no record from an earlier test is served, and
    // in the destructor, which runs before StoreFixture's own, so that none is left for a later
    // one.
    UserDataStoreTest() { UserData::ResetCache(); }
    ~UserDataStoreTest() override { UserData::ResetCache(); }
};

// The text is compared whole, so renaming, adding or reordering a field fails here. Enum values
// are stored as numbers, melee as 0 and ranged as 1, and a coin count beyond 32 bits must come out
// in full.
TEST_F(UserDataStoreTest, StoredTextHasTheSevenKeysInOrder) {
    UserData data;
    data.coin = 1234567890123;
    data.level = 7;
    data.adsCount = 2;
    data.claimIdleRewardTime = 638400000000000000;
    data.dailyRewardIndex = 3;
    data.claimDailyRewardTime = 0;
    data.units = {Unit(MonsterType::Ranged, 2, -1, 0), Unit(MonsterType::Melee, 0, 2, 2)};
    EXPECT_EQ(
        Corvane::JsonWrapper::ToJson(data),
        R"({"coin":1234567890123,"level":7,"adsCount":2,"claimIdleRewardTime":638400000000000000,)"
        R"("dailyRewardIndex":3,"claimDailyRewardTime":0,"units":[{"type":1,"level":2,"xzPos":{"x":-1,"y":0}},)"
        R"({"type":0,"level":0,"xzPos":{"x":2,"y":2}}]})");
    EXPECT_EQ(Corvane::JsonWrapper::ToJson(UserData()),
              R"({"coin":0,"level":0,"adsCount":0,"claimIdleRewardTime":0,"dailyRewardIndex":0,)"
              R"("claimDailyRewardTime":0,"units":[]})");
}

TEST_F(UserDataStoreTest, SaveAndLoadInALaterRun) {
    auto data = UserData::Load();
    EXPECT_EQ(data->coin, 0);
    data->coin = 500;
    data->units.push_back(Unit(MonsterType::Ranged, 3, 1, 2));
    data->Save();
    // Without both calls Cache could hand back the object still in memory, and the test would pass
    // even if nothing had reached the store.
    Restart();
    UserData::ResetCache();
    auto loaded = UserData::Cache();
    EXPECT_EQ(loaded->coin, 500);
    ASSERT_EQ(loaded->units.size(), 1u);
    EXPECT_EQ(loaded->units[0], Unit(MonsterType::Ranged, 3, 1, 2));
    EXPECT_EQ(loaded->CalCost(MonsterType::Ranged), 200 + 200 * 8);
}

// Change is the one writer of the record: it saves each change once, only when told to, and
// on the record as stored.
TEST_F(UserDataStoreTest, ChangeSavesOnceWhatItChangedAndNothingWhenItChangedNothing) {
    size_t saves = 0;
    // Only saves marked durable are counted. The observer holds a reference to the local counter,
    // so it has to be removed before this test returns.
    Corvane::LocalData::SetSaveObserver(
        [&saves](std::string_view, std::string_view, bool durable) { saves += durable ? 1 : 0; });
    struct Case {
        const char* name;
        std::function<std::shared_ptr<const UserData>()> change;
        size_t saves;
        int64_t coin;
        int32_t level;
    };
    // The cases build on one another and must stay in this order: each starts from the coins and
    // level the one before left. A callback that returns nothing counts as having changed the
    // record; one that returns a bool decides whether it is saved.
    for (const Case& c : {
             Case{"a change", [] { return UserData::Change([](UserData& d) { d.coin = 100; }); }, 1,
                  100, 0},
             Case{"a change that saves",
                  [] {
                      return UserData::Change([](UserData& d) {
                          d.level = 2;
                          return true;
                      });
                  },
                  1, 100, 2},
             Case{"a change that found nothing to do",
                  [] { return UserData::Change([](UserData&) { return false; }); }, 0, 100, 2},
             // An inner change that loaded a record of its own would be undone by the outer
             // one's save.
             Case{"a change inside a change",
                  [] {
                      // Starting from 100 coins and level 2, the outer change adds 5 before and 5
                      // after the inner one, which adds a level: 110 and 3. Each of the two
                      // changes saves once, hence two saves.
                      return UserData::Change([](UserData& outer) {
                          outer.coin += 5;
                          UserData::Change([](UserData& inner) { inner.level += 1; });
                          outer.coin += 5;
                      });
                  },
                  2, 110, 3},
         }) {
        SCOPED_TRACE(c.name);
        saves = 0;
        std::shared_ptr<const UserData> record = c.change();
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(record, UserData::Cache()) << "the changed record is the cache";
        EXPECT_EQ(record->coin, c.coin);
        EXPECT_EQ(record->level, c.level);
    }
    Corvane::LocalData::SetSaveObserver({});
    // Up to here the values were read from the returned record; a fresh load proves they were
    // stored too.
    Restart();
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache()->coin, 110);
    EXPECT_EQ(UserData::Cache()->level, 3);
}

TEST_F(UserDataStoreTest, AChangeLoadsAfreshAndLeavesAReadersCopyAsItWasRead) {
    // Holding this pointer across both changes shows that Change works on another object and swaps
    // the cache, instead of editing what a reader already has.
    std::shared_ptr<const UserData> earlier = UserData::Cache();
    UserData::Change([](UserData& d) { d.coin = 300; });
    UserData::Change([](UserData& d) { d.level = 4; });
    EXPECT_EQ(earlier->coin, 0) << "a reader's copy stays as it was read";
    Restart();
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache()->coin, 300) << "the second change kept the first";
    EXPECT_EQ(UserData::Cache()->level, 4);
}

TEST_F(UserDataStoreTest, ReadsMissingKeysAsDefaultsAndRejectsWrongTypes) {
    // The unknown key is ignored, so a record with extra fields still loads. A key of the wrong
    // type is different: it throws, even deep inside a unit, and is not replaced by a default.
    auto partial = Corvane::JsonWrapper::FromJson<UserData>(R"({"coin":9,"extra":true})");
    EXPECT_EQ(partial.coin, 9);
    EXPECT_EQ(partial.level, 0);
    EXPECT_TRUE(partial.units.empty());
    EXPECT_THROW(Corvane::JsonWrapper::FromJson<UserData>(R"({"coin":"nine"})"),
                 nlohmann::json::exception);
    EXPECT_THROW(Corvane::JsonWrapper::FromJson<UserData>(R"({"units":[{"xzPos":3}]})"),
                 nlohmann::json::exception);
}

TEST_F(UserDataStoreTest, AnUnreadableRecordIsBackedUpBeforeANewOneReplacesIt) {
    auto data = UserData::Load();
    data->coin = 31337;
    data->Save();
    std::string key = Corvane::LocalData::GetKey(UserData::CLASS_NAME);
    std::string damaged = *Store().GetString(key);
    // Neither character is in the Base64 alphabet, and choosing between the two makes sure the
    // text really changes.
    damaged[3] = damaged[3] == '*' ? '#' : '*';  // no longer Base64
    Store().SetString(key, damaged);
    Restart();
    UserData::ResetCache();

    // The capture has to exist before Cache, since the load is what logs the error.
    platform::LogCapture log;
    auto fresh = UserData::Cache();
    EXPECT_EQ(fresh->coin, 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    auto backups = Corvane::LocalData::Backups(key);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Store().GetString(backups[0]), damaged);
    // The new record now takes the place of the damaged one under the key; the backup must still
    // hold the damaged text unchanged.
    fresh->Save();
    EXPECT_EQ(Store().GetString(backups[0]), damaged);
}

// What this device would store for the record text `json`.
void StoreRecordText(const std::string& json) {
    std::string value =
        platform::Base64::Encode(Corvane::Security::Encrypt(platform::Utf8::Encode(json)));
    // The device's identifier goes into the Base64 text at two thirds of its length, dividing
    // first: 44 characters give 44 / 3 * 2 = 28, whereas 44 * 2 / 3 would give 29. The order of
    // the operations has to match what the loader expects.
    value.insert(value.size() / 3 * 2, Corvane::LocalData::Uid());
    platform::KeyValueStore::Shared().SetString(Corvane::LocalData::GetKey(UserData::CLASS_NAME),
                                                value);
}

class UserDataRangeTest : public UserDataStoreTest,
                          public ::testing::WithParamInterface<const char*> {};

// A number that does not fit its field is never wrapped into the record and saved back: the
// record is unreadable, kept aside with the warning, and a new one starts.
TEST_P(UserDataRangeTest, ANumberThatDoesNotFitMakesTheRecordUnreadable) {
    StoreRecordText(GetParam());
    Restart();
    UserData::ResetCache();
    platform::LogCapture log;
    auto record = UserData::Cache();
    // Where the planted record holds 5 coins, a zero here shows that the whole record was refused,
    // not just the field that did not fit.
    EXPECT_EQ(record->coin, 0);
    EXPECT_EQ(record->level, 0);
    EXPECT_TRUE(record->units.empty());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_EQ(Corvane::LocalData::Backups(Corvane::LocalData::GetKey(UserData::CLASS_NAME)).size(),
              1u);
}

// The integers lie just outside their type, such as INT32_MIN - 1 and INT64_MAX + 1, or would wrap
// to a harmless value, as 4294967296 would to 0. Numbers written as floating point are refused
// even when whole, like 2.0 and 1e3, and so is a unit type other than 0 or 1. Cases are named by
// index because a test name cannot hold JSON.
INSTANTIATE_TEST_SUITE_P(
    Records, UserDataRangeTest,
    ::testing::Values(R"({"coin":5,"level":1e10})", R"({"coin":5,"level":3000000000})",
                      R"({"coin":5,"level":-2147483649})", R"({"coin":5,"level":2.0})",
                      R"({"coin":9223372036854775808})", R"({"coin":1.5})",
                      R"({"coin":5,"adsCount":4294967296})",
                      R"({"coin":5,"units":[{"type":0,"level":1e3}]})",
                      R"({"coin":5,"units":[{"type":2,"level":0}]})",
                      R"({"coin":5,"units":[{"xzPos":{"x":2147483648,"y":0}}]})"),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Tampered but decryptable: every number fits its type, none is one the game can use. Each
// field is brought within bounds at load, so no formula or count overflows later. (A claim
// time ahead of the clock is taken as now at the start of a run, not at every load.)
TEST_F(UserDataStoreTest, ExtremeValuesAreBoundedAtLoad) {
    platform::UtcClock::Manual clock(638400000000000000);
    const int64_t now = clock.Now();
    struct Case {
        const char* record;
        UserData expected;
    };
    // Takes the values in the order of the stored keys, so each expected record can be read
    // against its JSON text.
    const auto record = [](int64_t coin, int32_t level, int32_t ads, int64_t idle, int32_t daily,
                           int64_t dailyTime, std::vector<MonsterIngameData> units) {
        UserData d;
        d.coin = coin;
        d.level = level;
        d.adsCount = ads;
        d.claimIdleRewardTime = idle;
        d.dailyRewardIndex = daily;
        d.claimDailyRewardTime = dailyTime;
        d.units = std::move(units);
        return d;
    };
    const Case cases[] = {
        {R"({"coin":9223372036854775807,"level":2147483647,"adsCount":2147483647,)"
         R"("claimIdleRewardTime":-9223372036854775808,"dailyRewardIndex":2147483647,)"
         R"("claimDailyRewardTime":9223372036854775807,"units":[{"type":1,"level":2147483647,)"
         R"("xzPos":{"x":-2147483648,"y":2147483647}}]})",
         record(INT64_MAX, UserData::MAX_LEVEL, UserData::MAX_COUNT, 0, UserData::MAX_COUNT,
                UserData::MAX_TICKS,
                {Unit(MonsterType::Ranged, UserData::UNIT_LEVEL_COUNT - 1, -UserData::MAX_CELL,
                      UserData::MAX_CELL)})},
        {R"({"coin":-9223372036854775808,"level":-2147483648,"adsCount":-2147483648,)"
         R"("claimIdleRewardTime":9223372036854775807,"dailyRewardIndex":-2147483648,)"
         R"("claimDailyRewardTime":-1,"units":[{"type":0,"level":-2147483648}]})",
         record(0, 0, 0, UserData::MAX_TICKS, 0, 0, {Unit(MonsterType::Melee, 0)})},
        // What the game writes itself is left as it is.
        {R"({"coin":1234,"level":7,"adsCount":3,"claimIdleRewardTime":638399999999999999,)"
         R"("dailyRewardIndex":2,"claimDailyRewardTime":5,"units":[{"type":0,"level":13,)"
         R"("xzPos":{"x":-2,"y":2}}]})",
         record(1234, 7, 3, now - 1, 2, 5, {Unit(MonsterType::Melee, 13, -2, 2)})},
    };
    for (const Case& c : cases) {
        StoreRecordText(c.record);
        Restart();
        UserData::ResetCache();
        const auto loaded = UserData::Cache();
        // Comparing the JSON of both records covers every stored field at once, units included.
        EXPECT_EQ(platform::JsonText::ToJson(*loaded), platform::JsonText::ToJson(c.expected))
            << c.record;
        // The sums that follow stay defined: the coins saturate instead of wrapping.
        UserData copy = *loaded;
        // In the last case level 7 pays 3897, so the coins go from 1234 to 5131, and adding
        // INT64_MAX must then stop at INT64_MAX. In the first case the coins are already at that
        // limit before the reward is added.
        copy.AddCoin(copy.GetReward(true));
        copy.AddCoin(INT64_MAX);
        EXPECT_EQ(copy.coin, INT64_MAX);
        // Holds even for a claim time of MAX_TICKS: the offset may not turn negative.
        EXPECT_GE(copy.IdleOffsetTime().count(), 0);
        EXPECT_GE(copy.DailyOffsetTime().count(), 0);
    }
}

// Nested far deeper than a record ever is: refused by the parser before anything recurses,
// and kept aside as any unreadable record.
TEST_F(UserDataStoreTest, ADeeplyNestedRecordIsUnreadableAndKeptAside) {
    // The brackets balance, so the text is well-formed JSON and depth is what the parser objects
    // to. A real record needs four levels: the record, its units, a unit and its position.
    const std::string deep =
        R"({"coin":5,"units":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    StoreRecordText(deep);
    Restart();
    UserData::ResetCache();
    platform::LogCapture log;
    auto record = UserData::Cache();
    EXPECT_EQ(record->coin, 0);
    EXPECT_EQ(log.Count("nested deeper than 16"), 1u);
    EXPECT_EQ(Corvane::LocalData::Backups(Corvane::LocalData::GetKey(UserData::CLASS_NAME)).size(),
              1u);
}

}  // namespace
