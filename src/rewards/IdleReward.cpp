/*
 * Turns the time since the last claim into coins, capped at two hours. IdleTicks feeds the red
 * dot, the time text and GetReward, which multiplies the capped seconds by GetSpeed. While the
 * popup is active, a routine redraws the time and the amount about once a second. A claim computes
 * its amount and restarts the time within one record change.
 */
#include "rewards/IdleReward.h"

#include <algorithm>
#include <cmath>

#include "framework/Utils.h"
#include "platform/time/UtcClock.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "services/AudioManager.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t TICKS_PER_HOUR = platform::UtcClock::TICKS_PER_SECOND * 3600;
constexpr int64_t MAX_IDLE_TICKS = IdleReward::MAX_IDLE_HOUR * TICKS_PER_HOUR;

// The time since the last claim. A device clock set back before that claim would make it
// negative, and the amount with it: that counts as nothing gathered yet.
int64_t IdleTicks(const UserData& userData) {
    return std::max<int64_t>(0, userData.IdleOffsetTime().count());
}

}  // namespace

bool IdleReward::ShowRedDot() {
    return static_cast<double>(IdleTicks(*UserData::Cache())) / TICKS_PER_HOUR > 1.0;
}

double IdleReward::GetSpeed(const UserData& userData) {
    int64_t r = userData.GetReward(true);
    // A level reward of 1000 gives 2000 / 7200 = 0.2777 coins a second, rounded to 0.28. GetReward
    // multiplies this rounded rate, so the payout follows the rounding too.
    float perSecond =
        static_cast<float>(r * REWARD_RATIO) / static_cast<float>(MAX_IDLE_HOUR * 3600);
    // To two places, a tie going to the even digit (the default rounding mode).
    return std::nearbyint(static_cast<double>(perSecond) * 100.0) / 100.0;
}

int64_t IdleReward::GetReward(const UserData& userData) {
    double seconds =
        static_cast<double>(IdleTicks(userData)) / platform::UtcClock::TICKS_PER_SECOND;
    seconds = std::min(seconds, static_cast<double>(MAX_IDLE_HOUR * 3600));
    // Rounded up: ten seconds at 0.28 make 2.8 and pay 3 coins.
    return static_cast<int64_t>(std::ceil(seconds * GetSpeed(userData)));
}

std::string IdleReward::TimeText(const UserData& userData) {
    // Capped before it is split, which keeps the hours within the two digits that the lambda can
    // write. 3725 seconds become 01:02:05.
    int64_t seconds =
        std::min(IdleTicks(userData), MAX_IDLE_TICKS) / platform::UtcClock::TICKS_PER_SECOND;
    auto twoDigits = [](int64_t n) {
        return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
    };
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" +
           twoDigits(seconds % 60);
}

void IdleReward::Show() {
    HideToButtonPopup<IdleReward>::Show();
    // Started after the base Show, since the routine's loop ends as soon as it finds the popup
    // inactive.
    StartRoutine(CountDownTime());
    if (rewardSpeed) {
        // The rate is shown per ten seconds as a whole number: 0.28 becomes 2.8 and is written as
        // 3.
        double perTen = std::nearbyint(GetSpeed(*UserData::Cache()) * 10.0);
        rewardSpeed->text = "(+" + Corvane::Utils::NumberToKMB(static_cast<int64_t>(perTen));
    }
}

platform::Routine IdleReward::CountDownTime() {
    while (sceneObject().ActiveInHierarchy()) {
        // Fetched anew on each pass, so a record changed in the meantime shows at the next redraw.
        std::shared_ptr<UserData> cached = UserData::Cache();
        if (time) {
            time->text = TimeText(*cached);
        }
        if (rewardNumber) {
            rewardNumber->text = Corvane::Utils::NumberToKMB(GetReward(*cached));
        }
        co_await platform::WaitRealSeconds{1.0};
    }
}

void IdleReward::Claim() {
    AudioManager::PlayClick();
    // Whatever has gathered, nothing included: the claim restarts the clock.
    Claim(false);
}

void IdleReward::ClaimWithRewardVideo() {
    AudioManager::PlayClick();
    RewardedVideo::Offer(*this, &IdleReward::OnRewardVideoComplete);
}

void IdleReward::Claim(bool withVideo) {
    int64_t gain = 0;
    UserData::Change([withVideo, &gain](UserData& record) {
        // The amount must be taken before the claim time moves; in the other order the elapsed
        // time would be about zero and so would the pay.
        gain = GetReward(record) * (withVideo ? VIDEO_REWARD_RATIO : 1);
        record.AddCoin(gain);
        record.claimIdleRewardTime =
            UserData::ClaimTime(record.claimIdleRewardTime, platform::UtcClock::NowTicks());
    });
    Hide();
    platform::Ref<UIManager> hud = UIManager::I();
    if (hud) {
        hud->SetCoinAndButton();
        int64_t coins = UserData::Cache()->coin;
        hud->TweenCoin(coins - gain, coins);
        hud->RefreshUI();
    }
}

// The amount is worked out when the video completes, not when it is offered, so time spent
// watching still counts up to the cap.
void IdleReward::OnRewardVideoComplete() {
    Claim(true);
    RewardedVideo::Completed({AnalyticsEvents::WHY_CLAIM_IDLE_REWARD});
}
