#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ui/Button.h"
#include "records/MonsterIngameData.h"
#include "rewards/DailyRewardUnit.h"
#include "ui/HideToButtonPopup.h"

class UserData;

// A gift of units once a day from a seven-day calendar that cycles; a video doubles the gift.
// A gift is due 23 hours after the last one, whatever the date.
class DailyReward : public HideToButtonPopup<DailyReward> {
public:
    static constexpr int32_t SHOW_ON_LEVEL = 3;
    static constexpr int32_t VIDEO_RATIO = 2;

    std::vector<platform::Ref<DailyRewardUnit>> units;
    std::vector<platform::Ref<platform::ui::Button>> claimButtons;

    // The gift of each day of the cycle, in the order the units are placed.
    static inline const std::array<std::vector<MonsterIngameData>, 7> arrReward{{
        {{MonsterType::Melee, 0, {}}},
        {{MonsterType::Ranged, 2, {}}},
        {{MonsterType::Ranged, 3, {}}},
        {{MonsterType::Melee, 4, {}}},
        {{MonsterType::Melee, 5, {}}},
        {{MonsterType::Melee, 6, {}}},
        {{MonsterType::Ranged, 5, {}}, {MonsterType::Ranged, 6, {}}},
    }};

    // More than 23 hours since the last gift on the cached record (at once when never).
    static bool CanClaim();
    // UTC ticks left of the 23-hour window on the cached record; 0 once a gift is due.
    static int64_t TicksToNextGift();
    // The day of the cycle of a count of gifts taken.
    static const std::vector<MonsterIngameData>& GiftOf(int32_t dailyRewardIndex);

    void Show() override;
    // Redraws the calendar and the buttons from the cached record.
    void Refresh();
    void Claim();
    void ClaimWithRewardVideo();
    // Gives the day's gift (twice with a video) and advances the calendar on `userData`, which
    // the caller then saves (UserData::Change); each placed unit is saved with it on the way.
    void Claim(bool isVideo, UserData& userData);
    void OnRewardVideoComplete();

private:
    // Whether the gift, `times` over, finds a free player cell for every unit; the toast when
    // not.
    static bool HasSpaceFor(const UserData& userData, int times);
    static int Level();
    // The coins, the calendar and the HUD after a gift.
    void ShowClaimed();
};
