/*
 * Gives out the calendar's units and draws its state. Both claim buttons' methods test the wait
 * and the free cells first; the gift itself is then given by the two-argument Claim inside
 * UserData::Change, and ShowClaimed redraws from the changed record. The video path makes its
 * tests before the offer, with room for the doubled gift. The stored index counts gifts taken and
 * is not wrapped, so each reader takes its remainder.
 */
#include "rewards/DailyReward.h"

#include <algorithm>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "platform/time/UtcClock.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "services/AudioManager.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t HOURS_BETWEEN_GIFTS = 23;
constexpr int64_t TICKS_PER_HOUR = platform::UtcClock::TICKS_PER_SECOND * 3600;

void Toast(const std::string& text) {
    if (platform::Ref<UIManager> hud = UIManager::I()) {
        hud->ShowToastText(text);
    }
}

}  // namespace

bool DailyReward::CanClaim() {
    // Divided as doubles so that parts of an hour count: 23.5 hours is enough, exactly 23 is not.
    double hours =
        static_cast<double>(UserData::Cache()->DailyOffsetTime().count()) / TICKS_PER_HOUR;
    return hours > static_cast<double>(HOURS_BETWEEN_GIFTS);
}

int64_t DailyReward::TicksToNextGift() {
    if (CanClaim()) {
        return 0;
    }
    // After 20 hours, three hours of ticks are left. The clock may pass the limit between the
    // check above and this reading, and the floor of 0 keeps the result from going negative.
    return std::max<int64_t>(
        0, HOURS_BETWEEN_GIFTS * TICKS_PER_HOUR - UserData::Cache()->DailyOffsetTime().count());
}

// The remainder picks the day: 9 gives 9 % 7 = 2, the third gift, while -1 gives (-1 + 7) % 7 = 6,
// the seventh. Adding the days is needed because % keeps the sign of a negative count.
const std::vector<MonsterIngameData>& DailyReward::GiftOf(int32_t dailyRewardIndex) {
    constexpr int32_t days = static_cast<int32_t>(arrReward.size());
    // A damaged negative count still names a day of the cycle.
    return arrReward[static_cast<size_t>((dailyRewardIndex % days + days) % days)];
}

int DailyReward::Level() {
    return GameManager::I() ? GameManager::I()->Level() : 0;
}

void DailyReward::Show() {
    HideToButtonPopup<DailyReward>::Show();
    Refresh();
}

void DailyReward::Refresh() {
    bool due = CanClaim();
    int count = static_cast<int>(units.size());
    if (count > 0) {
        int32_t index = UserData::Cache()->dailyRewardIndex;
        // Wraps by the number of wired cells, whereas GiftOf wraps by the gift list, so both must
        // have seven entries for the marker to sit on the day that is given. Index 9 then marks
        // cell 2 when due and ticks cells 0 and 1.
        int d = (index % count + count) % count;
        // Every cell, the last included, is marked when due and ticked when taken.
        for (int i = 0; i < count; ++i) {
            if (units[static_cast<size_t>(i)]) {
                units[static_cast<size_t>(i)]->SetTitleActive(due && i == d);
                units[static_cast<size_t>(i)]->SetClaimed(i < d);
            }
        }
    }
    for (const platform::Ref<platform::ui::Button>& button : claimButtons) {
        if (button) {
            button->interactable = due;
        }
    }
}

bool DailyReward::HasSpaceFor(const UserData& userData, int times) {
    // Fourteen owned units and the seventh day's two, doubled for a video, need 14 + 2 * 2 = 18
    // cells.
    size_t needed = userData.units.size() +
                    GiftOf(userData.dailyRewardIndex).size() * static_cast<size_t>(times);
    if (Cell::AllMyPos().size() < needed) {
        Toast("NOT ENOUGH SPACE");
        return false;
    }
    return true;
}

void DailyReward::Claim() {
    AudioManager::PlayClick();
    if (!CanClaim()) {
        return;
    }
    if (!HasSpaceFor(*UserData::Cache(), 1)) {
        return;
    }
    std::shared_ptr<const UserData> record =
        UserData::Change([this](UserData& userData) { Claim(false, userData); });
    ShowClaimed();
    // The claim has already advanced the count, so one less is the index of the gift just given.
    AnalyticsEvents::ClaimDailyReward(Level(), record->dailyRewardIndex - 1);
}

void DailyReward::ClaimWithRewardVideo() {
    AudioManager::PlayClick();
    if (!CanClaim()) {
        return;
    }
    // The space is checked before the video, for the doubled gift.
    if (!HasSpaceFor(*UserData::Cache(), VIDEO_RATIO)) {
        return;
    }
    RewardedVideo::Offer(*this, &DailyReward::OnRewardVideoComplete);
}

void DailyReward::OnRewardVideoComplete() {
    std::shared_ptr<const UserData> record =
        UserData::Change([this](UserData& userData) { Claim(true, userData); });
    ShowClaimed();
    RewardedVideo::Completed(AnalyticsEvents::DailyRewardReason(record->dailyRewardIndex - 1));
}

void DailyReward::Claim(bool isVideo, UserData& userData) {
    // Looked up before the count advances below; afterwards the index would name the next day's
    // gift.
    const std::vector<MonsterIngameData>& gift = GiftOf(userData.dailyRewardIndex);
    int times = isVideo ? VIDEO_RATIO : 1;
    platform::Ref<GameManager> game = GameManager::I();
    for (int t = 0; t < times; ++t) {
        for (const MonsterIngameData& entry : gift) {
            // A full half places nothing; each placed unit is saved with the record.
            if (game) {
                game->SpawnMonster(entry.type, userData, entry.level);
            }
        }
    }
    // Capped before the addition, so a count at MAX_COUNT stays there and cannot overflow.
    userData.dailyRewardIndex = std::min(userData.dailyRewardIndex, UserData::MAX_COUNT - 1) + 1;
    userData.claimDailyRewardTime =
        UserData::ClaimTime(userData.claimDailyRewardTime, platform::UtcClock::NowTicks());
}

void DailyReward::ShowClaimed() {
    platform::Ref<UIManager> hud = UIManager::I();
    if (hud) {
        hud->SetCoinAndButton();
    }
    Refresh();
    if (hud) {
        hud->RefreshUI();
    }
}
