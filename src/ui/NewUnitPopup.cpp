/*
 * Presents a newly reached unit level and pays coins for a rewarded video. Show fills the card,
 * sets the turning figure through Hero3DOnUI and writes the reward; Hide sends the panel back and
 * then shakes the HUD button. The video path runs from OnShowVideoClick through RewardedVideo to
 * OnRewardVideoCompleted, which saves the coins before the HUD counts them up.
 */
#include "ui/NewUnitPopup.h"

#include <climits>
#include <memory>
#include <string>

#include "framework/Utils.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "services/AudioManager.h"
#include "ui/Hero3DOnUI.h"
#include "ui/UIManager.h"

void NewUnitPopup::Show(MonsterType t, int l) {
    // The first merge every player makes (melee level 1) is not presented.
    if (t == MonsterType::Melee && l == 1) {
        return;
    }
    type = t;
    level = l;
    shown = true;
    ++showCount;
    platform::Log::Info(std::string("New unit: ") + (t == MonsterType::Melee ? "Melee" : "Ranged") +
                        " level " + std::to_string(l + 1));
    HideToButtonPopup<NewUnitPopup>::Show();
    if (closeButton) {
        closeButton->SetActive(true);
    }
    // Always every number: the card is rewritten for each presentation.
    if (card) {
        card->SetUI(l, INT_MAX, t, false);
    }
    if (platform::Ref<Hero3DOnUI> hero = Hero3DOnUI::I()) {
        hero->SetHero(t, l, true, HeroActionType::Idle);
        if (heroIcon) {
            hero->ShowIn(*heroIcon);
        }
    }
    if (rewardNumber) {
        // The same formula as in OnRewardVideoCompleted; the two must stay equal for the payment
        // to match the label.
        rewardNumber->SetText(
            Corvane::Utils::NumberToKMB(VIDEO_REWARD_RATIO * UserData::Cache()->GetReward(true)));
    }
}

void NewUnitPopup::Hide() {
    HideToButtonPopup<NewUnitPopup>::Hide();
    shown = false;
    if (closeButton) {
        closeButton->SetActive(false);
    }
    platform::Ref<platform::ui::Button> button = startButton;
    // The delay equals the base popup's ANIM_TIME of 0.3 s, so the shake starts about when the
    // panel has shrunk into the button.
    shake = Corvane::ExtensionMethods::Delay(*this, BUTTON_SHAKE_DELAY, [button] {
        AudioManager::PlayClick();
        if (button) {
            // A flat button only shows the turn in its own plane.
            platform::Tweens::ShakeRotation(button->transform(), 0.3f, glm::vec3(0.0f, 0.0f, 90.0f),
                                            10, 90.0f, true);
        }
    });
}

void NewUnitPopup::OnShowVideoClick() {
    RewardedVideo::Offer(*this, &NewUnitPopup::OnRewardVideoCompleted, showRewardedAd);
}

void NewUnitPopup::OnRewardVideoCompleted() {
    int64_t gain = 0;
    std::shared_ptr<const UserData> record = UserData::Change([&gain](UserData& data) {
        // Worked out on the record being changed: a level reward of 200 pays 1000.
        gain = VIDEO_REWARD_RATIO * data.GetReward(true);
        data.AddCoin(gain);
    });
    if (platform::Ref<UIManager> ui = UIManager::I()) {
        // Refreshes the buttons for the new balance first; TweenCoin then takes over the coin
        // label and counts it up by the gain.
        ui->SetCoinAndButton();
        ui->TweenCoin(record->coin - gain, record->coin);
    }
    RewardedVideo::Completed({AnalyticsEvents::WHY_NEW_UNIT_POPUP});
}
