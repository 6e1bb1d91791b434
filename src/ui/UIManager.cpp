/*
 * Runs the battle HUD: coin and level displays, unit purchases and upgrades, toasts, reward icons,
 * the first-level tutorial and the camera move between preparation and fight. A purchase click
 * either spends coins or offers a rewarded video, and both paths place or level up a unit and then
 * call SetCoinAndButton to redraw from the saved record. UserData::Cache is the shared source for
 * what is shown, and changes to it go through UserData::Change. OnStart must capture the camera's
 * start before MoveCamera is used, since its targets are built from it.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "battle/Cell.h"
#include "battle/GameManager.h"
#include "battle/Grabber.h"
#include "framework/Utils.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITweens.h"
#include "player/UserData.h"
#include "rewards/BattyReward.h"
#include "rewards/DailyReward.h"
#include "rewards/IdleReward.h"
#include "services/AnalyticsEvents.h"
#include "services/AudioManager.h"
#include "ui/EarnCoinFx.h"
#include "ui/EndGamePopup.h"
#include "ui/RewardedVideo.h"
#include "units/Monster.h"

using platform::Ref;
using platform::SceneObject;

namespace {

constexpr int LEVELS_PER_GROUP = 9;
constexpr float REFRESH_SECONDS = 5.0f;
constexpr float CAMERA_MOVE_SECONDS = 1.0f;

// Brings each angle into 0 up to 360. fmod keeps the sign of its input, hence the added turn: 450
// becomes 90, and -90 becomes 270.
glm::vec3 Wrap0360(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) {
        degrees[i] = std::fmod(degrees[i], 360.0f);
        if (degrees[i] < 0.0f) {
            degrees[i] += 360.0f;
        }
    }
    return degrees;
}

}  // namespace

void UIManager::OnCreate() {
    Singleton<UIManager>::OnCreate();
}

// Scene references are optional here, so an unwired element is skipped.
void UIManager::Show(const Ref<SceneObject>& element, bool active) {
    if (element) {
        element->SetActive(active);
    }
}

void UIManager::OnStart() {
    MoveToSafeArea();
    CaptureCameraStart();
    SetCoinAndButton();
    int32_t level = UserData::Cache()->level;
    // Compares the saved level number, so the daily icon appears from level 3 and the idle icon
    // from level 4.
    Show(dailyRewardGroup, level > 2);
    Show(idleRewardGroup, level > 3);
    StartRoutine(RefreshUIRoutine());
}

void UIManager::MoveToSafeArea() {
    auto* ui = engine().FindSystem<platform::ui::UISystem>();
    if (ui == nullptr) {
        return;
    }
    float screenHeight = static_cast<float>(engine().ScreenSize().y);
    glm::vec4 safe = ui->SafeArea();
    // What remains of the screen height beyond the safe area's offset and height: 2000 - 1900 - 0
    // leaves 100.
    float inset = screenHeight - safe.w - safe.y;
    // An inset of up to 2% of the height is ignored: on a 2000 pixel screen, 40 or less moves
    // nothing.
    if (inset <= 0.02f * screenHeight) {
        return;
    }
    platform::Log::Info("Move UI to safeArea");
    // The whole inset, in canvas units: a fixed amount would leave a deep notch over the
    // counters on one shape and waste room on another.
    float below = ui->PixelsToCanvas(inset);
    platform::ui::RectTransform* top =
        topUI ? topUI->GetComponent<platform::ui::RectTransform>() : nullptr;
    if (top != nullptr) {
        // The panel keeps its height: its lower edge goes down with its upper one.
        float down = below + top->OffsetMax().y;
        top->SetOffsetMax({top->OffsetMax().x, -below});
        top->SetOffsetMin({top->OffsetMin().x, top->OffsetMin().y - down});
    }
    if (settingPopupRect) {
        settingPopupRect->SetOffsetMax({settingPopupRect->OffsetMax().x, -below});
    }
}

void UIManager::CaptureCameraStart() {
    if (platform::Camera* cam = platform::Camera::Main(engine())) {
        camStartPos = cam->transform().Position();
        camStartRot = Wrap0360(cam->transform().EulerAngles());
    }
}

platform::Routine UIManager::RefreshUIRoutine() {
    // Refreshes at once, then after each wait. The wait counts real time, so a changed game speed
    // does not alter the pace; the loop ends when the HUD is found inactive.
    while (sceneObject().ActiveInHierarchy()) {
        RefreshUI();
        co_await platform::WaitRealSeconds{REFRESH_SECONDS};
    }
}

void UIManager::RefreshUI() {
    Show(dailyRewardRedDot, DailyReward::CanClaim());
    Show(idleRewardRedDot, IdleReward::ShowRedDot());
    if (idleRewardNumber) {
        idleRewardNumber->text =
            Corvane::Utils::NumberToKMB(IdleReward::GetReward(*UserData::Cache()));
    }
}

void UIManager::ShowToastText(const std::string& text) {
    platform::Log::Info("Toast: " + text);
    if (!toastText) {
        return;
    }
    // The earlier toast's sequence would go on moving the same label and hide it under the new
    // text.
    if (toastTextTween.IsActive()) {
        toastTextTween.Kill(false);
    }
    SceneObject& label = toastText->sceneObject();
    label.SetActive(true);
    label.SetAsLastSibling();
    toastText->text = text;
    // Starts fully transparent; the color tween below fades it in.
    toastText->color = {1.0f, 1.0f, 1.0f, 0.0f};
    label.transform().SetLocalPosition({0.0f, -900.0f, 0.0f});
    platform::Sequence s = platform::Tweens::NewSequence();
    s.Append(platform::ui::UITweens::Color(*toastText, {1.0f, 1.0f, 1.0f, 1.0f}, TOAST_TEXT_ANIM));
    platform::Tween rise = platform::Tweens::LocalMoveY(label.transform(), -700.0f, 1.2f);
    rise.SetEase(platform::Ease::OutQuad);
    // Inserted at time 0, the rise runs alongside the fade instead of after it, and the label is
    // hidden when the whole sequence is done.
    s.Insert(0.0f, rise);
    Ref<platform::ui::Text> toast = toastText;
    s.OnComplete([toast] {
        if (toast) {
            toast->sceneObject().SetActive(false);
        }
    });
    s.SetTarget(label);
    toastTextTween = s;
}

// Call after a change to the coins or the army. Both buttons are redrawn because the balance and
// the free cells are shared by the two kinds.
void UIManager::SetCoinAndButton() {
    if (coinText) {
        coinText->text = Corvane::Utils::NumberToKMB(UserData::Cache()->coin);
    }
    SetSpawnButtonUI(MonsterType::Melee);
    SetSpawnButtonUI(MonsterType::Ranged);
}

void UIManager::TweenCoin(int64_t from, int64_t to) {
    // The count starts at 10 or more: a change from 0 to 500 is shown as 10 to 500.
    from = std::max<int64_t>(from, 10);
    if (platform::Ref<AudioManager> audio = AudioManager::I()) {
        AudioManager::PlaySound(audio->reward);
    }
    // A count still running would write to the same label, and an old scale tween would pull at
    // the same container.
    for (platform::Tween& t : arrTweenCoin) {
        if (t.IsActive()) {
            t.Kill(false);
        }
    }
    Ref<platform::ui::Text> label = coinText;
    arrTweenCoin[0] = platform::Tweens::FromTo<int64_t>(
        [label](int64_t v) {
            if (label) {
                label->text = Corvane::Utils::NumberToKMB(v);
            }
        },
        from, to, 1.0f);
    if (coinText) {
        arrTweenCoin[0].SetTarget(*coinText);
    }
    if (coinContainer) {
        arrTweenCoin[1] = platform::Tweens::Scale(coinContainer->transform(), 1.2f, 0.2f);
        arrTweenCoin[2] = platform::Tweens::Scale(coinContainer->transform(), 1.0f, 0.2f);
        // The container swells in the first 0.2 s and shrinks back after 1 s, just as the count
        // ends.
        arrTweenCoin[2].SetDelay(1.0f);
    }
    if (earnCoinFx) {
        earnCoinFx->Play();
    }
}

// `levelIndex` is 0-based. Index 10 reads "11/...", lies in group 1 and is the second step of that
// group.
void UIManager::SetLevelUI(int levelIndex, int maxLevel) {
    if (levelText) {
        levelText->text = std::to_string(levelIndex + 1) + "/" + std::to_string(maxLevel);
    }
    int group = levelIndex / LEVELS_PER_GROUP;
    int n = static_cast<int>(arrBoxRingIconSprite.size());
    if (n > 0 && arrBoxRingIcon.size() >= 2) {
        if (arrBoxRingIcon[0]) {
            // The two rings show the current group and the next; the modulo starts the sprites
            // over when the groups outnumber them.
            arrBoxRingIcon[0]->sprite = arrBoxRingIconSprite[static_cast<size_t>(group % n)];
        }
        if (arrBoxRingIcon[1]) {
            arrBoxRingIcon[1]->sprite = arrBoxRingIconSprite[static_cast<size_t>((group + 1) % n)];
        }
    }
    int r = levelIndex % LEVELS_PER_GROUP;
    if (arrProgressBarColor.size() >= 3) {
        for (size_t k = 0; k < arrProgressBarIcon.size(); ++k) {
            if (!arrProgressBarIcon[k]) {
                continue;
            }
            int i = static_cast<int>(k);
            // Color 0 marks steps before the current level, 1 the current one and 2 those after
            // it. For index 10, icon 0 gets color 0, icon 1 color 1 and the rest color 2.
            arrProgressBarIcon[k]->color = arrProgressBarColor[i < r ? 0 : (i == r ? 1 : 2)];
        }
    }
}

void UIManager::ShowEndgamePopup(bool isWin) {
    // The wired popup goes first; the singleton serves when none is wired.
    if (endGamePopup) {
        endGamePopup->Show(isWin);
    } else if (Ref<EndGamePopup> popup = EndGamePopup::I()) {
        popup->Show(isWin);
    }
    // Takes the camera back from the fight view to its start.
    MoveCamera(false);
}

void UIManager::StartFight() {
    AudioManager::PlayClick();
    // Hidden before the start is tried, then shown again if the stage has not left Prepare.
    SetBotUI(false);
    Ref<GameManager> game = GameManager::I();
    game->StartFight();
    if (game->Stage() == GameStage::Prepare) {
        // Refused (the level is still being set up): the player keeps the bottom panel.
        SetBotUI(true);
        return;
    }
    MoveCamera(true);
    if (Ref<BattyReward> bat = BattyReward::I()) {
        bat->StopBattyGO();
    }
}

void UIManager::SetBotUI(bool active) {
    Show(bot, active);
}

void UIManager::ShowDailyRewardIcon(bool active) {
    Show(dailyRewardGroup, active);
}

void UIManager::ShowIdleRewardIcon(bool active) {
    Show(idleRewardGroup, active);
}

void UIManager::ShowDailyRewardPopup() {
    AudioManager::PlayClick();
    if (Ref<DailyReward> daily = DailyReward::I()) {
        daily->Show();
    }
}

void UIManager::ShowIdleRewardPopup() {
    AudioManager::PlayClick();
    if (Ref<IdleReward> idle = IdleReward::I()) {
        idle->Show();
    }
}

// --- Purchase and upgrade buttons -------------------------------------------------------------

bool UIManager::IsBoardFull(const UserData& userData) {
    // Judged by the saved army against the number of the player's cells, not by the objects in the
    // scene.
    return userData.units.size() >= Cell::AllMyPos().size();
}

const MonsterIngameData* UIManager::FindUpgradeTarget(const UserData& userData, MonsterType type) {
    if (userData.units.empty()) {
        return nullptr;
    }
    // The lowest level is taken over both kinds, so only a kind that has a unit at that level can
    // be upgraded. With melee units at levels 2 and 3 and a ranged one at 1, ranged gets its level
    // 1 unit and melee gets null.
    int32_t minLevel = userData.units.front().level;
    for (const MonsterIngameData& u : userData.units) {
        minLevel = std::min(minLevel, u.level);
    }
    for (const MonsterIngameData& u : userData.units) {
        if (u.type == type && u.level == minLevel) {
            // Points into `userData`, so it is valid only while that record lives and its unit
            // list is unchanged.
            return &u;
        }
    }
    return nullptr;
}

int UIManager::BuyMaxLevel(const UserData& userData, MonsterType type, int levelCount) {
    int level = AUTO_BUY_MIN_LEVEL;
    // Climbs while the next level exists and its single unit can be paid for, stopping at the
    // first that cannot. If levels up to 6 are affordable and 7 is not, the result is 6; if the
    // very first fails, it is one below AUTO_BUY_MIN_LEVEL, meaning no offer.
    while (level < levelCount && userData.coin >= userData.CalCost(type, level)) {
        ++level;
    }
    return level - 1;
}

int UIManager::LevelCount(MonsterType type) const {
    Ref<GameManager> game = GameManager::I();
    if (!game || !game->monsterResource) {
        // Without a level flow or its resources there are no levels to offer, so the buy-max
        // button stays hidden.
        return 0;
    }
    const auto& avatars = type == MonsterType::Melee ? game->monsterResource->meleeAvatars
                                                     : game->monsterResource->rangedAvatars;
    return static_cast<int>(avatars.size());
}

void UIManager::SetSpawnButtonUI(MonsterType type) {
    // The kind's enum value is the index of its group.
    SpawnGroupUI& group = spawnGroupUIs[static_cast<size_t>(type)];
    std::shared_ptr<const UserData> data = UserData::Cache();
    int64_t price = data->CalCost(type);
    bool upgrade = false;
    // With a free cell the button sells a new unit. On a full board it sells an upgrade of the
    // weakest unit; without a target the buying price stays on show.
    if (IsBoardFull(*data)) {
        if (const MonsterIngameData* target = FindUpgradeTarget(*data, type)) {
            upgrade = true;
            price = data->CalCost(type, target->level);
        }
    }
    auto show = [](const auto& ref, bool active) {
        if (ref) {
            ref->sceneObject().SetActive(active);
        }
    };
    show(group.upgradeIcon, upgrade);
    bool canPay = data->coin >= price;
    show(group.coinIcon, canPay);
    show(group.videoIcon, !canPay);
    if (group.costText) {
        // "FREE" goes with the video icon: OnSpawnClick offers a video when the coins fall short.
        group.costText->text = canPay ? Corvane::Utils::NumberToKMB(price) : "FREE";
    }

    int offered = BuyMaxLevel(*data, type, LevelCount(type));
    if (offered < AUTO_BUY_MIN_LEVEL) {
        show(group.buyMaxButton, false);
        return;
    }
    show(group.buyMaxButton, true);
    if (group.buyMaxCost) {
        group.buyMaxCost->text = Corvane::Utils::NumberToKMB(data->CalCost(type, offered));
    }
    if (group.buyMaxLevel) {
        // Appended, not concatenated: g++ 12 warns falsely on "text" + string at -O3.
        std::string caption = "MAX LV ";
        // Levels are 0-based inside and 1-based on screen: level 8 reads "MAX LV 9".
        caption += std::to_string(offered + 1);
        group.buyMaxLevel->text = std::move(caption);
    }
    if (group.buyMaxAvatar && showPortrait) {
        showPortrait(*group.buyMaxAvatar, type, offered);
    }
    if (group.buyMaxButton) {
        // This runs at every refresh, so listeners would pile up and one click would buy several
        // units, some at levels offered earlier.
        group.buyMaxButton->RemoveAllListeners();
        Ref<UIManager> self(this);
        group.buyMaxButton->AddListener([self, type, offered] {
            AudioManager::PlayClick();
            if (self) {
                self->BuyUnit(type, offered);
            }
        });
    }
}

void UIManager::OnMeleeClick() {
    OnSpawnClick(MonsterType::Melee);
}

void UIManager::OnRangedClick() {
    OnSpawnClick(MonsterType::Ranged);
}

void UIManager::OnSpawnClick(MonsterType type) {
    AudioManager::PlayClick();
    std::shared_ptr<const UserData> userData = UserData::Cache();
    Ref<UIManager> self(this);
    // BuyUnit returns false only when coins are short, and that alone leads to the video offer.
    if (!IsBoardFull(*userData)) {
        if (!BuyUnit(type, 0)) {
            RewardedVideo::Offer([self, type] {
                if (self) {
                    self->OnSpawnVideoCompleted(type, 0);
                }
            });
        }
        return;
    }
    const MonsterIngameData* found = FindUpgradeTarget(*userData, type);
    if (found == nullptr) {
        // On a full board without an upgrade target the click does nothing more than sound.
        return;
    }
    // Copied: the upgrade saves the army, and the record `found` points into is then no
    // longer the cache.
    MonsterIngameData target = *found;
    // The callback keeps the cell rather than the record, and looks the unit up again once the
    // video has been watched.
    glm::ivec2 cell = target.xzPos;
    if (!UpgradeUnit(target)) {
        RewardedVideo::Offer([self, cell] {
            if (self) {
                self->OnUpgradeVideoCompleted(cell);
            }
        });
    }
}

bool UIManager::BuyUnit(MonsterType type, int level) {
    bool paid = false;
    UserData::Change([&](UserData& userData) {
        paid = BuyUnit(type, level, userData);
        // A unit bought is stored with the record by SpawnMonster; coins short of the price or
        // no free cell leave the record as it was.
        return false;
    });
    return paid;
}

bool UIManager::BuyUnit(MonsterType type, int level, UserData& userData) {
    int64_t price = userData.CalCost(type, level);
    if (userData.coin < price) {
        return false;
    }
    // Taken off before the spawn, because SpawnMonster stores this same record with the unit and
    // must store the reduced balance.
    userData.coin -= price;
    if (!GameManager::I()->SpawnMonster(type, userData, level)) {
        // Nothing was placed: the coins stay as they were.
        userData.AddCoin(price);
    }
    SetCoinAndButton();
    // True also when no unit was placed: it means the price could be met, so the caller offers no
    // video.
    return true;
}

bool UIManager::UpgradeUnit(const MonsterIngameData& unit) {
    // Priced by the level before the upgrade, as on the button; after LevelUp the same lookup
    // would give another price.
    int64_t price = UserData::Cache()->CalCost(unit.type, unit.level);
    if (UserData::Cache()->coin < price) {
        return false;
    }
    // Copied: the record the reference points into is replaced when the army is saved.
    MonsterIngameData target = unit;
    if (UpgradeMonster(target.xzPos)) {
        // Charged only once the unit has really gone up. At the maximum level the coins stay, yet
        // the result is true, so no video is offered for it.
        UserData::Change([price](UserData& userData) { userData.coin -= price; });
        SetCoinAndButton();
    }
    return true;
}

bool UIManager::UpgradeMonster(glm::ivec2 xzCellPos) {
    platform::Ref<Monster> unit = Monster::GetMonster(xzCellPos);
    if (unit && unit->LevelUp()) {
        // Saves the army only after a successful level-up; the false result below keeps
        // UpgradeUnit from charging.
        Monster::SaveAllMonsterData();
        return true;
    }
    ShowToastText("HERO HAS REACHED MAXIMUM LEVEL");
    return false;
}

void UIManager::OnSpawnVideoCompleted(MonsterType type, int level) {
    UserData::Change([type, level](UserData& userData) {
        // The video stands in for the price, so neither the balance is checked nor coins taken.
        GameManager::I()->SpawnMonster(type, userData, level);
        // A placed unit is stored with the record by SpawnMonster; a full board changes nothing.
        return false;
    });
    SetCoinAndButton();
    RewardedVideo::Completed(AnalyticsEvents::AddUnitReason(type));
}

void UIManager::OnUpgradeVideoCompleted(glm::ivec2 xzCellPos) {
    if (UpgradeMonster(xzCellPos)) {
        SetCoinAndButton();
    }
    RewardedVideo::Completed({AnalyticsEvents::WHY_UPGRADE_UNIT});
}

void UIManager::ShowInGameRewardVideo() {
    AudioManager::PlayClick();
    RewardedVideo::Offer(*this, &UIManager::OnRewardVideoCompleted);
}

void UIManager::OnRewardVideoCompleted() {
    int64_t gain = 0;
    std::shared_ptr<const UserData> userData = UserData::Change([&gain](UserData& data) {
        // Pays the dearer of the two unit prices, so it covers one new unit of either kind: prices
        // of 300 and 450 give 450.
        gain = std::max(data.CalCost(MonsterType::Melee), data.CalCost(MonsterType::Ranged));
        data.AddCoin(gain);
    });
    SetCoinAndButton();
    // Comes after SetCoinAndButton, which writes the final balance; the count then restarts the
    // label from the balance less the gain.
    TweenCoin(userData->coin - gain, userData->coin);
    RewardedVideo::Completed({AnalyticsEvents::WHY_IN_GAME_BUTTON});
}

// --- Tutorial and camera ---------------------------------------------------------------------

void UIManager::CheckAndShowTutorial() {
    Ref<GameManager> game = GameManager::I();
    // A tutorial still running from an earlier set-up starts again, or ends when a developer
    // tool has moved past the first level; stopping it gives the HUD back.
    if (tutorial.IsRunning()) {
        StopRoutine(tutorial);
    }
    // Only the first level has the tutorial.
    if (game && game->Level() <= 1) {
        tutorial = StartRoutine(TutorialStepRoutine());
    }
}

platform::Routine UIManager::TutorialStepRoutine() {
    auto setActive = [](const auto& ref, bool active) {
        if (ref) {
            ref->sceneObject().SetActive(active);
        }
    };
    // On the control's upper edge: the hand comes from above and leaves its caption and
    // price in view.
    auto handAt = [this](const auto& ref) {
        if (!clickHandTutorial || !ref) {
            return;
        }
        clickHandTutorial->SetActive(true);
        glm::vec3 at = ref->transform().Position();
        if (auto* rect = ref->sceneObject().template GetComponent<platform::ui::RectTransform>()) {
            glm::vec4 r = rect->Rect();
            // The middle of the top edge: a rect at (-50, -20) sized 100 by 40 gives the local
            // point (0, 20), then turned into world space.
            at = ref->transform().TransformPoint({r.x + r.z * 0.5f, r.y + r.w, 0.0f});
        }
        clickHandTutorial->transform().SetPosition(at);
    };
    auto& melee = spawnGroupUIs[static_cast<size_t>(MonsterType::Melee)].mainButton;
    auto& ranged = spawnGroupUIs[static_cast<size_t>(MonsterType::Ranged)].mainButton;
    // Returns a copy of the army, read anew at each check so that purchases and merges are
    // noticed.
    auto units = [] { return UserData::Cache()->units; };
    auto allLevel0 = [](const std::vector<MonsterIngameData>& list) {
        return std::all_of(list.begin(), list.end(),
                           [](const MonsterIngameData& u) { return u.level == 0; });
    };

    // However the routine ends (finished, stopped for a new set-up, the scene gone), drag input
    // and the HUD come back; a locked board would leave the player stuck.
    struct Restore {
        Ref<UIManager> ui;
        ~Restore() {
            // Set before the UI check because the flag is static and outlives this manager.
            Grabber::lockMove = false;
            if (!ui) {
                return;
            }
            for (auto& group : ui->spawnGroupUIs) {
                if (group.mainButton) {
                    group.mainButton->sceneObject().SetActive(true);
                }
            }
            if (ui->startFightBtn) {
                ui->startFightBtn->sceneObject().SetActive(true);
            }
            Show(ui->topUI, true);
            Show(ui->clickHandTutorial, false);
            Show(ui->dragTutorial, false);
        }
    } restore{Ref<UIManager>(this)};

    Show(topUI, false);
    // Dragging stays locked until the merge step, so the player can only follow the hand to the
    // buttons.
    Grabber::lockMove = true;
    setActive(melee, true);
    setActive(ranged, false);
    setActive(startFightBtn, false);
    handAt(melee);
    auto step1 = [units] {
        auto list = units();
        // The step conditions turn true when the army leaves the expected state. This one waits
        // while there is exactly one level 0 unit; an army of another shape passes at once.
        return !(list.size() == 1 && list[0].level == 0);
    };
    co_await platform::WaitUntil{step1};

    setActive(melee, false);
    setActive(ranged, true);
    handAt(ranged);
    auto step2 = [units, allLevel0] {
        auto list = units();
        // Holds while there are two units, both level 0; the ranged purchase makes it three.
        return !(list.size() == 2 && allLevel0(list));
    };
    co_await platform::WaitUntil{step2};

    setActive(ranged, false);
    Show(clickHandTutorial, false);
    Show(dragTutorial, true);
    Grabber::lockMove = false;
    auto step3 = [units, allLevel0] {
        auto list = units();
        // A merge ends this state, since it changes the number of units or their level.
        return !(list.size() == 3 && allLevel0(list));
    };
    // The hand follows the twins wherever they are moved until the merge.
    double started = engine().time().unscaledTime();
    while (!step3()) {
        PlaceDragHand(engine().time().unscaledTime() - started);
        co_await platform::NextFrame{};
    }

    Show(dragTutorial, false);
    setActive(startFightBtn, true);
    handAt(startFightBtn);
    auto fighting = [] { return GameManager::I()->Stage() == GameStage::Fight; };
    // The hand stays on the fight button until the stage really changes, so a refused start does
    // not end the tutorial.
    co_await platform::WaitUntil{fighting};

    Show(clickHandTutorial, false);
    setActive(ranged, true);
    setActive(melee, true);
    Show(topUI, true);
}

std::optional<std::array<glm::ivec2, 2>> UIManager::FindTwins(const UserData& userData) {
    const std::vector<MonsterIngameData>& units = userData.units;
    // Compares each pair once and returns the first match in army order: same kind and same level,
    // which is what the tutorial asks the player to merge.
    for (size_t i = 0; i < units.size(); ++i) {
        for (size_t j = i + 1; j < units.size(); ++j) {
            if (units[i].type == units[j].type && units[i].level == units[j].level) {
                return std::array<glm::ivec2, 2>{glm::ivec2(units[i].xzPos.x, units[i].xzPos.y),
                                                 glm::ivec2(units[j].xzPos.x, units[j].xzPos.y)};
            }
        }
    }
    return std::nullopt;
}

float UIManager::DragHandProgress(double seconds) {
    // A rest on the unit, the slide, a rest on the twin.
    constexpr double REST = 0.35;
    constexpr double SLIDE = DRAG_HAND_LOOP_SECONDS - 2.0 * REST;
    // Wraps the time into one loop and treats negative input as 0.
    double t = std::fmod(std::max(0.0, seconds), DRAG_HAND_LOOP_SECONDS);
    if (t <= REST) {
        return 0.0f;
    }
    if (t >= REST + SLIDE) {
        return 1.0f;
    }
    // Maps the slide to 0..1 before easing: halfway through it the input is 0.5 and the hand is
    // midway between the cells.
    return static_cast<float>(platform::EaseValue(platform::Ease::InOutQuad, (t - REST) / SLIDE));
}

std::optional<glm::vec2> UIManager::CanvasOverCell(glm::ivec2 cell) const {
    // Over the unit's body, not its feet.
    constexpr float BODY_HEIGHT = 0.6f;
    // Goes from cell to world, to screen, to canvas; without a camera, a UI system or a screen
    // point there is no result.
    const platform::Camera* camera = platform::Camera::Main(engine());
    auto* ui = engine().FindSystem<platform::ui::UISystem>();
    if (camera == nullptr || ui == nullptr) {
        return std::nullopt;
    }
    glm::vec3 world = Cell::ToRealPos(cell) + glm::vec3(0.0f, BODY_HEIGHT, 0.0f);
    std::optional<glm::vec3> screen = camera->WorldToScreenPoint(world);
    if (!screen) {
        return std::nullopt;
    }
    return ui->ScreenToCanvas({screen->x, screen->y});
}

void UIManager::PlaceDragHand(double seconds) {
    if (!dragTutorialHand) {
        return;
    }
    std::optional<std::array<glm::ivec2, 2>> twins = FindTwins(*UserData::Cache());
    std::optional<glm::vec2> from = twins ? CanvasOverCell((*twins)[0]) : std::nullopt;
    std::optional<glm::vec2> to = twins ? CanvasOverCell((*twins)[1]) : std::nullopt;
    // The hand is hidden while there are no twins or either cell has no canvas position, and
    // returns once both do.
    dragTutorialHand->SetActive(from && to);
    if (from && to) {
        glm::vec2 at = glm::mix(*from, *to, DragHandProgress(seconds));
        dragTutorialHand->transform().SetPosition({at.x, at.y, 0.0f});
    }
}

void UIManager::MoveCamera(bool fight) {
    platform::Camera* cam = platform::Camera::Main(engine());
    if (cam == nullptr) {
        return;
    }
    // Built from the captured start rather than the current pose, so repeated calls do not add up
    // and a call in mid-move still ends at the right place.
    glm::vec3 pos = camStartPos + (fight ? camOffsetPos : glm::vec3(0.0f));
    glm::vec3 rot = camStartRot + (fight ? camOffsetRot : glm::vec3(0.0f));
    platform::Tweens::Move(cam->transform(), pos, CAMERA_MOVE_SECONDS);
    // The offset is added in Euler degrees, then the sum becomes a quaternion for the tween.
    platform::Tweens::LocalRotateQuaternion(cam->transform(), platform::Transform::FromEuler(rot),
                                            CAMERA_MOVE_SECONDS);
}
