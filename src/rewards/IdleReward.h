#pragma once

#include <cstdint>
#include <string>

#include "platform/routine/Routine.h"
#include "platform/ui/Text.h"
#include "ui/HideToButtonPopup.h"

class UserData;

// Coins that gather while the player is away, for at most two hours since the last claim.
// The popup shows the time, the amount and the rate; a claim pays the amount, a video twice.
class IdleReward : public HideToButtonPopup<IdleReward> {
public:
    static constexpr int32_t SHOW_ON_LEVEL = 4;
    static constexpr int32_t MAX_IDLE_HOUR = 2;
    static constexpr int32_t REWARD_RATIO = 2;
    static constexpr int32_t VIDEO_REWARD_RATIO = 2;

    platform::Ref<platform::ui::Text> time;
    platform::Ref<platform::ui::Text> rewardNumber;
    platform::Ref<platform::ui::Text> rewardSpeed;

    // More than an hour has gathered on the cached record.
    static bool ShowRedDot();
    // Coins per second: the level reward twice over two hours, in single precision, to cents.
    static double GetSpeed(const UserData& userData);
    // What a claim pays now.
    static int64_t GetReward(const UserData& userData);
    // The elapsed idle time as the popup writes it, "hh:mm:ss", at most 02:00:00.
    static std::string TimeText(const UserData& userData);

    void Show() override;
    void Claim();
    void ClaimWithRewardVideo();
    void Claim(bool withVideo);
    void OnRewardVideoComplete();

private:
    platform::Routine CountDownTime();
};
