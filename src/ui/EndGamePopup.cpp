/*
 * Runs the end-of-level popup from its entrance to its closing. Show resets the state, reads the
 * reward and starts ShowRoutine, which plays the entrance in timed steps and schedules the level
 * change. Meanwhile OnUpdate sweeps an arrow over a bar of multipliers, and its position decides
 * what a completed video pays. Both ways out, the video and the refusal, end in Hide, which makes
 * any level change still owed before it updates the coins and opens follow-up rewards. The
 * levelChangePending flag keeps that change from happening twice.
 */
#include "ui/EndGamePopup.h"

#include "rewards/BattyReward.h"
#include "rewards/DailyReward.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/GameManager.h"
#include "framework/ExtensionMethods.h"
#include "framework/Utils.h"
#include "platform/core/SceneObject.h"
#include "platform/time/UtcClock.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "player/UserData.h"
#include "services/AnalyticsEvents.h"
#include "services/AudioManager.h"
#include "ui/Hero3DOnUI.h"
#include "ui/UIManager.h"

namespace {

using platform::Ease;
using platform::Tween;
using platform::Tweens;

// The hour of idle reward a player finds gathered when the idle reward first opens.
constexpr int64_t IDLE_HEAD_START_TICKS = 3600 * platform::UtcClock::TICKS_PER_SECOND;
constexpr int32_t FIRST_DAILY_LEVEL_INDEX = 3;
constexpr int32_t FIRST_IDLE_LEVEL_INDEX = 4;
constexpr int BAT_EVERY_LEVELS = 3;
constexpr double ARROW_SPEED = 250.0;

}  // namespace

void EndGamePopup::OnCreate() {
    Singleton<EndGamePopup>::OnCreate();
    // Registered while it is built in view; hidden between levels.
    if (I().Get() == this) {
        sceneObject().SetActive(false);
    }
}

bool EndGamePopup::IsShown() const {
    return sceneObject().ActiveSelf();
}

void EndGamePopup::Show(bool win) {
    isWin = win;
    showVideoClicked = false;
    // The multiplier is computed afresh for this popup's reward on the arrow's first step.
    z2Old = -1;
    if (bgHero) {
        // Both colours start fully transparent; ShowRoutine fades the alpha up to 0.5.
        bgHero->color = win ? glm::vec4(0.0f, 0.0f, 0.0f, 0.0f) : glm::vec4(0.6f, 0.0f, 0.0f, 0.0f);
    }
    if (bg) {
        const Picture& picture = win ? winBg : loseBg;
        bg->sprite = picture.sprite;
        bg->color = picture.color;
    }
    sceneObject().SetActive(true);
    if (rewardNumber) {
        rewardNumber->SetText("+0");
    }
    if (noThankButton) {
        noThankButton->sceneObject().SetActive(false);
    }
    // Until the arrow's first step, the multiplied reward equals the plain one, so xReward holds
    // no value from an earlier showing.
    reward = UserData::Cache()->GetReward(win);
    xReward = reward;
    if (videoRewardNumber) {
        videoRewardNumber->SetText(std::to_string(reward));
    }
    if (winBanner) {
        winBanner->SetActive(win);
    }
    if (loseBanner) {
        loseBanner->SetActive(!win);
    }
    if (heroIcon) {
        // The figure's picture is made on first use and remade with a new renderer.
        if (platform::Ref<Hero3DOnUI> hero = Hero3DOnUI::I()) {
            hero->ShowIn(*heroIcon);
        }
    }
    levelChangePending = true;
    // A delayed change or routine left from an earlier showing is cancelled, so it can't act on
    // this popup's freshly set flag.
    if (levelChange) {
        levelChange->Dispose();
        levelChange.reset();
    }
    if (showRoutine.IsRunning()) {
        StopRoutine(showRoutine);
    }
    showRoutine = StartRoutine(ShowRoutine());
}

// Shows the player's highest-level unit, with ties going to ranged on odd levels and melee on even
// ones. With melee 5, ranged 5 and melee 3 on level 7, the ranged 5 is shown. Without units the
// figure is left as it was.
void EndGamePopup::PickHero() {
    platform::Ref<Hero3DOnUI> hero = Hero3DOnUI::I();
    std::shared_ptr<UserData> record = UserData::Cache();
    if (!hero || record->units.empty()) {
        return;
    }
    MonsterType preferred =
        GameManager::I()->Level() % 2 == 1 ? MonsterType::Ranged : MonsterType::Melee;
    // Sorts a copy, so the order of the saved units in the record stays as it is.
    std::vector<MonsterIngameData> units = record->units;
    std::stable_sort(units.begin(), units.end(),
                     [preferred](const MonsterIngameData& a, const MonsterIngameData& b) {
                         if (a.level != b.level) {
                             return a.level > b.level;
                         }
                         return a.type == preferred && b.type != preferred;
                     });
    hero->SetHero(units.front().type, units.front().level, false,
                  isWin ? HeroActionType::Victory : HeroActionType::Idle);
}

// Each co_await is a step of the entrance: the hero grows, a second passes, the main panel grows,
// the reward starts counting, and the refusal button comes last. The waits given in real seconds
// are separate from the tween durations.
platform::Routine EndGamePopup::ShowRoutine() {
    PickHero();
    // Both scales are zeroed before the first wait, so neither part shows at full size for a frame
    // ahead of its growth.
    if (main) {
        main->transform().SetLocalScale(glm::vec3(0.0f));
    }
    if (heroIcon) {
        heroIcon->transform().SetLocalScale(glm::vec3(0.0f));
    }
    co_await platform::NextFrame{};

    if (bgHero) {
        platform::ui::UITweens::Fade(*bgHero, 0.5f, 3.0f * ANIM_TIME);
    }
    Tween grow;
    if (heroIcon) {
        grow = Tweens::Scale(heroIcon->transform(), 1.0f, ANIM_TIME).SetEase(Ease::OutQuad);
    }
    platform::WaitUntil grown = grow.WaitForCompletion();
    co_await grown;
    co_await platform::NextFrame{};
    co_await platform::WaitRealSeconds{1.0};

    Tween growMain;
    if (main) {
        growMain = Tweens::Scale(main->transform(), 1.0f, ANIM_TIME).SetEase(Ease::OutQuad);
    }
    platform::WaitUntil mainGrown = growMain.WaitForCompletion();
    co_await mainGrown;
    co_await platform::NextFrame{};

    platform::Ref<platform::ui::Text> label = rewardNumber;
    // This count-up isn't awaited: it runs for 1.5 seconds while the routine goes on to schedule
    // the level change and wait 2 seconds for the refusal button.
    Tweens::FromTo<int64_t>(
        [label](int64_t value) {
            if (label) {
                // Appended, not concatenated: g++ 12 warns falsely on "+" + string at -O3.
                std::string text = "+";
                text += Corvane::Utils::NumberToKMB(value);
                label->SetText(std::move(text));
            }
        },
        0, reward, 1.5f)
        .SetTarget(*this);
    co_await platform::NextFrame{};

    OnShowAnimComplete();
    co_await platform::WaitRealSeconds{2.0};

    if (noThankButton) {
        platform::Transform& button = noThankButton->transform();
        noThankButton->sceneObject().SetActive(true);
        button.SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(button, 1.0f, ANIM_TIME);
    }
}

float EndGamePopup::ArrowPosition(double seconds) {
    double x = seconds * ARROW_SPEED;
    double u = x - std::floor(x / (2.0 * BAR_LENGTH)) * (2.0 * BAR_LENGTH);
    return static_cast<float>(BAR_LENGTH - std::abs(u - BAR_LENGTH));
}

void EndGamePopup::MoveArrow(float p) {
    if (spinArrow) {
        glm::vec3 local = spinArrow->transform().LocalPosition();
        // Positions run from 0 to BAR_LENGTH, while the arrow's local x is centred on zero, hence
        // the shift by half the bar.
        local.x = p - static_cast<float>(BAR_LENGTH) * 0.5f;
        spinArrow->transform().SetLocalPosition(local);
    }
    int32_t n = static_cast<int32_t>(arrXReward.size());
    if (n == 0) {
        return;
    }
    // The bar is split into n equal segments: with n = 5, the middle of the bar gives 2.5, so
    // segment 2. Reward and text are recomputed only when the segment changes.
    z2 = static_cast<int32_t>(std::floor(p * static_cast<float>(n) / BAR_LENGTH));
    if (z2 != z2Old) {
        z2Old = z2;
        // At the very end (p = BAR_LENGTH) the segment number is n: the first multiplier.
        int32_t index = ((z2 % n) + n) % n;
        xReward = reward * arrXReward[static_cast<size_t>(index)];
        if (videoRewardNumber) {
            videoRewardNumber->SetText(Corvane::Utils::NumberToKMB(xReward));
        }
    }
}

void EndGamePopup::OnUpdate() {
    // Once someone else has gone on from the finished level (the developer tools), the
    // level change this popup owes is void: it would skip or restart a level.
    if (levelChangePending && GameManager::I()->Stage() != GameStage::End) {
        levelChangePending = false;
    }
    // Stopping the arrow on the click freezes xReward, so the video pays the amount that was
    // displayed at that moment.
    if (showVideoClicked) {
        return;
    }
    MoveArrow(ArrowPosition(engine().time().time()));
}

void EndGamePopup::OnShowAnimComplete() {
    if (platform::Ref<UIManager> ui = UIManager::I()) {
        ui->SetBotUI(true);
    }
    // The handle is kept so that Hide or a new Show can cancel the delay.
    levelChange = Corvane::ExtensionMethods::Delay(*this, ANIM_TIME, [this] { ChangeLevel(); });
}

// Reached from the delay and from Hide; whichever comes first clears the flag and the other does
// nothing. The stage is checked again because the game may have moved on since the last OnUpdate.
void EndGamePopup::ChangeLevel() {
    if (!levelChangePending) {
        return;
    }
    levelChangePending = false;
    if (GameManager::I()->Stage() != GameStage::End) {
        return;
    }
    if (isWin) {
        GameManager::I()->NextLevel();
    } else {
        GameManager::I()->RetryLevel();
    }
}

void EndGamePopup::OnShowVideoClick() {
    // Further clicks are ignored until the next Show resets the flag, so one popup makes one
    // offer.
    if (showVideoClicked) {
        return;
    }
    showVideoClicked = true;
    RewardedVideo::Offer(*this, &EndGamePopup::OnRewardVideoCompleted, showRewardedAd);
}

void EndGamePopup::OnRewardVideoCompleted() {
    // Only the part above the plain reward is added here: a reward of 100 at multiplier 3 adds
    // 200. It goes in before Hide, which reads the record's coins for the counter.
    int64_t extra = xReward - reward;
    UserData::Change([extra](UserData& data) { data.AddCoin(extra); });
    Hide();
    RewardedVideo::Completed({AnalyticsEvents::WHY_END_GAME_X_COIN});
}

void EndGamePopup::OnNoThanksClick() {
    AudioManager::PlayClick();
    Hide();
}

// A loss always releases the bat; a win does so when the level number is a multiple of 3, such as
// 3, 6 or 9.
bool EndGamePopup::ReleasesBat(bool win, int levelNumber) {
    return !win || levelNumber % BAT_EVERY_LEVELS == 0;
}

// The level must match exactly, so a record already past it with no claim time doesn't qualify;
// StartsIdleReward follows the same rule.
bool EndGamePopup::OpensDailyReward(const UserData& record) {
    return record.claimDailyRewardTime == 0 && record.level == FIRST_DAILY_LEVEL_INDEX;
}

bool EndGamePopup::StartsIdleReward(const UserData& record) {
    return record.claimIdleRewardTime == 0 && record.level == FIRST_IDLE_LEVEL_INDEX;
}

void EndGamePopup::Hide() {
    // A second call while hidden returns here, so level change, bat and rewards aren't repeated.
    if (!IsShown()) {
        return;
    }
    // Closed before its level was built (a quick video, the developer tools): build it now,
    // or the player would be left on a finished level.
    if (levelChange) {
        levelChange->Dispose();
        levelChange.reset();
    }
    ChangeLevel();

    sceneObject().SetActive(false);
    platform::Ref<UIManager> ui = UIManager::I();
    // Closed during its entry (a quick video), the routine that brings the bottom panel back
    // stopped with the popup: bring it back here, or the player could neither buy nor fight.
    if (ui) {
        ui->SetBotUI(true);
    }
    if (platform::Ref<Hero3DOnUI> hero = Hero3DOnUI::I()) {
        hero->SetHero(MonsterType::Melee, 1, false, HeroActionType::Idle);
    }
    // ChangeLevel has already run, so the level number tested is the one GameManager reports after
    // it.
    if (ReleasesBat(isWin, GameManager::I()->Level())) {
        if (platform::Ref<BattyReward> bat = BattyReward::I()) {
            bat->ShowBattyGO();
        }
    }
    std::shared_ptr<UserData> record = UserData::Cache();
    if (ui) {
        ui->SetCoinAndButton();
        // The counter runs up by the plain reward to the current total: with 1000 coins and a
        // reward of 100 it goes from 900 to 1000.
        ui->TweenCoin(record->coin - reward, record->coin);
    }
    if (OpensDailyReward(*record)) {
        if (platform::Ref<DailyReward> daily = DailyReward::I()) {
            daily->Show();
        }
        if (ui) {
            ui->ShowDailyRewardIcon(true);
        }
    }
    if (StartsIdleReward(*record)) {
        UserData::Change([](UserData& data) {
            // Setting the claim time an hour back makes that hour count as gathered; being no
            // longer zero, it also keeps StartsIdleReward from firing again.
            data.claimIdleRewardTime = platform::UtcClock::NowTicks() - IDLE_HEAD_START_TICKS;
        });
        if (ui) {
            ui->ShowIdleRewardIcon(true);
            ui->RefreshUI();
        }
    }
}
