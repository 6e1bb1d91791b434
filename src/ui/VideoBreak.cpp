/*
 * Runs a full-screen timed break that freezes the game and reports through a callback whether it
 * was watched to the end. Creation registers a presenter with the ad service; Present then stores
 * the callback, picks a unit to advertise and sets the time scale to zero. Each update counts down
 * in unscaled time and redraws the clock. Running out, closing early and destruction all end in
 * Finish, which restores the time scale and hands over the result. The stored callback doubles as
 * the "showing" flag, so it must be non-empty exactly while a break is up.
 */
#include "ui/VideoBreak.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/GameManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "player/UserData.h"
#include "services/AudioManager.h"
#include "ui/VideoBreakPresenter.h"

namespace {

// Levels count from zero, so a result of 0 means either a level 0 unit or no saved unit of this
// kind.
int HighestSaved(const UserData& data, MonsterType type) {
    int highest = 0;
    for (const MonsterIngameData& unit : data.units) {
        if (unit.type == type) {
            highest = std::max(highest, unit.level);
        }
    }
    return highest;
}

// The kind's levels in the game's unit templates; the card names' count without a game.
int LevelsOf(MonsterType type) {
    platform::Ref<GameManager> game = GameManager::I();
    if (!game || !game->monsterResource) {
        return CardItem::NAME_COUNT;
    }
    const auto& avatars = type == MonsterType::Melee ? game->monsterResource->meleeAvatars
                                                     : game->monsterResource->rangedAvatars;
    return avatars.empty() ? CardItem::NAME_COUNT : static_cast<int>(avatars.size());
}

}  // namespace

VideoBreak::Preview VideoBreak::PreviewUnit(const UserData& data, int meleeLevels, int rangedLevels,
                                            int breakIndex) {
    auto next = [&](MonsterType type, int levels) {
        int highest = HighestSaved(data, type);
        // With 10 levels the last index is 9: a highest of 3 previews level 4, while a highest of
        // 9 stays at 9 and counts as reached. The clamp keeps the index at 0 when there are no
        // levels.
        int last = std::max(0, levels - 1);
        return Preview{type, std::min(highest + 1, last), highest >= last};
    };
    Preview melee = next(MonsterType::Melee, meleeLevels);
    Preview ranged = next(MonsterType::Ranged, rangedLevels);
    bool rangedTurn = breakIndex % 2 == 1;
    // When just one kind is finished, the other wins whatever the turn. Past this point both flags
    // are equal, so a reached result means both kinds are complete.
    if (melee.reached != ranged.reached) {
        return melee.reached ? ranged : melee;
    }
    return rangedTurn ? ranged : melee;
}

void VideoBreak::OnCreate() {
    presenter_ = std::make_shared<VideoBreakPresenter>(platform::Ref<VideoBreak>(this));
    platform::AdService::Of(engine()).SetBreakScreen(presenter_);
}

void VideoBreak::Present(float seconds, std::function<void(bool)> done) {
    // A second call must leave the running break alone: going on would replace its callback and
    // save the frozen time scale of 0 as the one to restore.
    if (IsShown()) {
        if (done) {
            done(false);
        }
        return;
    }
    // An empty callback is swapped for one that does nothing, since IsShown tests done_ and Finish
    // calls it without a check.
    done_ = done ? std::move(done) : [](bool) {};
    seconds_ = std::max(seconds, 0.0f);
    remaining_ = seconds_;
    ShowPreview();
    // Counted after the preview is chosen, so the first break uses index 0, which is the melee
    // turn.
    ++breaks_;
    ShowTime();
    if (root) {
        root->SetActive(true);
        root->SetAsLastSibling();
    }
    if (closeButton) {
        closeButton->SetActive(true);
    }
    // A video holds the game still: no fight, timer or tween moves on under it. The break
    // itself counts real time.
    platform::Time& time = engine().time();
    pausedTimeScale_ = time.timeScale();
    time.SetTimeScale(0.0f);
}

void VideoBreak::ShowPreview() {
    std::shared_ptr<const UserData> data = UserData::Cache();
    preview_ =
        PreviewUnit(*data, LevelsOf(MonsterType::Melee), LevelsOf(MonsterType::Ranged), breaks_);
    bool ranged = preview_.type == MonsterType::Ranged;
    if (card) {
        // Shown in full: the break is the unit's advertisement.
        card->SetUI(preview_.level, preview_.level, preview_.type, false);
    }
    if (unitName && card) {
        const auto& names = ranged ? card->rangerName : card->warriorName;
        unitName->text = preview_.level < CardItem::NAME_COUNT
                             ? names[static_cast<size_t>(preview_.level)]
                             : std::string();
    }
    if (levelText) {
        levelText->text = std::string(ranged ? "RANGED" : "MELEE") + " LEVEL " +
                          std::to_string(preview_.level + 1);
    }
    if (captionText) {
        captionText->text = preview_.reached ? CAPTION_REACHED : CAPTION_LOCKED;
    }
}

void VideoBreak::ShowTime() {
    if (countdownText) {
        // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only when the time is up.
        countdownText->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    }
    if (progressFill) {
        // With 30 seconds in total and 12 left the bar is 0.6 full. A break of zero length shows a
        // full bar instead of dividing by zero.
        progressFill->fillAmount = seconds_ > 0.0f ? 1.0f - remaining_ / seconds_ : 1.0f;
    }
}

void VideoBreak::OnUpdate() {
    if (!IsShown()) {
        return;
    }
    float dt = engine().time().unscaledDeltaTime();
    remaining_ = std::max(0.0f, remaining_ - dt);
    // The angle runs downwards and fmod keeps its sign, so it stays between -360 and 0 and does
    // not lose float precision over time.
    burstAngle_ = std::fmod(burstAngle_ - BURST_SPEED * dt, 360.0f);
    if (sunburst) {
        sunburst->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(burstAngle_), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    if (captionText) {
        // A slow beat on real time, as the rest of the break.
        float beat = 1.0f + PULSE * std::sin(static_cast<float>(engine().time().unscaledTime()) *
                                             2.0f * 3.14159265f * PULSE_RATE);
        captionText->sceneObject().transform().SetLocalScale(glm::vec3(beat, beat, 1.0f));
    }
    ShowTime();
    if (remaining_ <= 0.0f) {
        Finish(true);
    }
}

void VideoBreak::Close() {
    if (!IsShown()) {
        return;
    }
    AudioManager::PlayClick();
    Finish(false);
}

void VideoBreak::OnDestroyed() {
    // A scene that ends under a break ends the break: the provider must not wait on it.
    if (IsShown()) {
        Finish(false);
    }
}

void VideoBreak::Finish(bool watchedToEnd) {
    // The callback is moved out and the member cleared before the call, so the break already
    // counts as over and the callback may start another one. For the same reason the time scale is
    // restored first: a new break would then save the real value.
    std::function<void(bool)> done = std::move(done_);
    done_ = nullptr;
    engine().time().SetTimeScale(pausedTimeScale_);
    if (root) {
        root->SetActive(false);
    }
    done(watchedToEnd);
}
