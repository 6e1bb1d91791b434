#pragma once

#include "framework/ExtensionMethods.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "records/MonsterType.h"
#include "ui/CardItem.h"
#include "ui/HideToButtonPopup.h"
#include "ui/RewardedVideo.h"

// Presents a unit level no other saved unit of its kind has: its card, the turning figure and
// five level rewards of coins for a rewarded video. It flies out of its HUD button and, once
// back in, shakes it.
class NewUnitPopup : public HideToButtonPopup<NewUnitPopup> {
public:
    // Level rewards a video pays.
    static constexpr int64_t VIDEO_REWARD_RATIO = 5;
    static constexpr float BUTTON_SHAKE_DELAY = 0.3f;

    platform::Ref<CardItem> card;
    platform::Ref<platform::ui::Text> rewardNumber;
    platform::Ref<platform::SceneObject> closeButton;
    // Shows the turning figure's picture (scene wiring).
    platform::Ref<platform::ui::RawImage> heroIcon;
    // How a video is asked for; tests script it through the ad service instead.
    RewardedVideo::Player showRewardedAd = RewardedVideo::Show;

    bool IsShown() const { return shown; }
    MonsterType ShownType() const { return type; }
    int ShownLevel() const { return level; }
    int ShowCount() const { return showCount; }

    void Show(MonsterType type, int level);
    void Hide() override;
    void OnShowVideoClick();
    void OnRewardVideoCompleted();

private:
    using HideToButtonPopup<NewUnitPopup>::Show;

    bool shown = false;
    MonsterType type = MonsterType::Melee;
    int level = 0;
    int showCount = 0;
    Corvane::ExtensionMethods::Handle shake;
};
