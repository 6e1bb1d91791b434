/*
 * Passes a video request to a player function and shows a toast when that gives no video. Show is
 * the default player, backed by the ad manager.
 */
#include "ui/RewardedVideo.h"

#include <utility>

#include "battle/GameManager.h"
#include "platform/core/Ref.h"
#include "services/AdsManager.h"
#include "ui/UIManager.h"

bool RewardedVideo::Show(std::function<void()> onComplete) {
    platform::Ref<AdsManager> ads = AdsManager::I();
    return ads && ads->ShowRewardedAd(std::move(onComplete));
}

bool RewardedVideo::Offer(std::function<void()> onComplete, const Player& player) {
    // An empty player counts as no video. Otherwise `onComplete` is moved into it, so it cannot be
    // used afterwards.
    if (player && player(std::move(onComplete))) {
        return true;
    }
    if (platform::Ref<UIManager> ui = UIManager::I()) {
        ui->ShowToastText(NOT_AVAILABLE);
    }
    return false;
}

void RewardedVideo::Completed(const AnalyticsEvents::AdsReason& reason) {
    platform::Ref<GameManager> game = GameManager::I();
    AnalyticsEvents::AdsCompleted(game ? game->Level() : 0, reason);
}
