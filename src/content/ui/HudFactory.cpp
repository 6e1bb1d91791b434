/*
 * Builds the in-game HUD and fills the UIManager with Refs to the parts it updates: counters and
 * reward icons in a top band, buy and fight buttons in a bottom band, the tutorial hands, the
 * flying coins and the toast. Button handlers hold a Ref to the manager and call its methods. The
 * parts are not independent: the coin effect looks for the icon made by the coin counter, and the
 * scaler needs both bands, so those are built first. Elements that appear only at times, such as
 * the hands and the toast, start inactive.
 */
#include "content/ui/HudFactory.h"

#include <string>

#include "content/ui/HudScaler.h"
#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/EarnCoinFx.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;

// The toast's start (900 below the holder) clears the tallest bottom button (595 up).
constexpr float TOAST_HOLDER_Y = 1590.0f;
constexpr glm::vec4 TOAST_BACK{0.05f, 0.07f, 0.16f, 0.82f};

template <class T>
Ref<T> RefOf(T& t) {
    return Ref<T>(&t);
}

void BuildCoinCounter(SceneObject& top, UIManager& hud) {
    SceneObject& box = Element(top, "coinContainer", TOP_LEFT, {36, -44}, {330, 100}, {0, 1});
    Panel(box, Palette::PILL, 50);
    // BuildCoinFx looks this icon up by the name "coinIcon" as the place the coins fly to, so the
    // name must stay the same in both places.
    Icon(box, "coinIcon", "coin", LEFT, {50, 0}, {112, 112});
    Text& coins = Label(box, "coinText", "0", LEFT, {210, 2}, {220, 90}, 64, TextAlign::Center,
                        Palette::GOLD);
    hud.coinText = RefOf(coins);
    hud.coinContainer = box.ref();
}

void BuildLevelCounter(SceneObject& top, UIManager& hud) {
    SceneObject& group = Element(top, "levelGroup", TOP, {0, -40}, {600, 170}, {0.5f, 1});
    Label(group, "levelCaption", "LEVEL", TOP, {0, -4}, {300, 50}, 40, TextAlign::Center,
          {0.85f, 0.92f, 1.0f, 1.0f});
    Text& level = Label(group, "levelText", "1/60", TOP, {0, -50}, {300, 70}, 64);
    hud.levelText = RefOf(level);
    SceneObject& bar = Element(group, "progressBar", TOP, {0, -132}, {470, 44});
    Decor(bar, Palette::PILL, 22);
    for (int k = 0; k < 9; ++k) {
        // Nine steps stand 50 apart from -200 to 200. Each is 38 wide, which leaves gaps of 12 and
        // puts the outer edges at 219, inside the bar's half width of 235.
        SceneObject& step = Element(bar, "progress" + std::to_string(k), CENTRE,
                                    {-200.0f + 50.0f * static_cast<float>(k), 0}, {38, 28});
        Image& img = Decor(step, Palette::GREY, 10);
        hud.arrProgressBarIcon.push_back(RefOf(img));
    }
    hud.arrProgressBarColor = {Palette::GREEN, Palette::GOLD, {0.35f, 0.38f, 0.5f, 0.9f}};
    // The ring for side 0 is on the left and the one for side 1 on the right, and they are stored
    // in that order. At 280 with a half width of 48 each ring begins at 232, so it slightly
    // overlaps the end of the bar at 235.
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? -280.0f : 280.0f;
        SceneObject& ringBg =
            Element(bar, side == 0 ? "ringBack0" : "ringBack1", CENTRE, {x, 0}, {96, 96});
        Decor(ringBg, Palette::INK, 48);
        Image& ring =
            Icon(ringBg, "ring" + std::to_string(side), "ring_bronze", CENTRE, {0, 0}, {92, 92});
        hud.arrBoxRingIcon.push_back(RefOf(ring));
    }
    // Both rings are created with the first sprite of this list.
    hud.arrBoxRingIconSprite = {"ring_bronze", "ring_silver", "ring_gold", "ring_gem"};
}

// Builds a captioned icon button at the top left and returns the group around it. BuildRewardIcons
// fetches the children "button" and "caption" by name and uses the results directly, so both names
// have to be kept.
SceneObject& RewardIcon(SceneObject& top, const std::string& name, const std::string& sprite,
                        const std::string& caption, glm::vec2 position, ButtonStyle style,
                        std::function<void()> click) {
    SceneObject& group = Element(top, name, TOP_LEFT, position, {140, 170}, {0, 1});
    Button& b = MakeButton(group, "button", style, TOP, {0, -70}, {140, 140});
    Icon(b.sceneObject(), "icon", sprite, CENTRE, {0, 6}, {104, 104});
    Label(group, "caption", caption, BOTTOM, {0, 4}, {180, 44}, 36);
    b.AddListener(std::move(click));
    return group;
}

void BuildRewardIcons(SceneObject& top, UIManager& hud) {
    Ref<UIManager> self = RefOf(hud);
    // The handler keeps a Ref by value, since it lives longer than this function, and does nothing
    // once the manager is gone.
    SceneObject& daily = RewardIcon(top, "dailyRewardGroup", "gift", "DAILY", {36, -170},
                                    ButtonStyle::Purple, [self] {
                                        if (self) {
                                            self->ShowDailyRewardPopup();
                                        }
                                    });
    // The dot hangs on the button rather than on the group, so it keeps its place at the button if
    // that moves or scales.
    SceneObject& dot = RedDot(*daily.FindChild("button"), "dailyRewardRedDot", {-8, -8});
    // BuildDailyReward later takes its start button from this group.
    hud.dailyRewardGroup = daily.ref();
    hud.dailyRewardRedDot = dot.ref();

    SceneObject& idle = RewardIcon(top, "idleRewardGroup", "chest", "IDLE", {36, -360},
                                   ButtonStyle::Orange, [self] {
                                       if (self) {
                                           self->ShowIdleRewardPopup();
                                       }
                                   });
    SceneObject& idleDot = RedDot(*idle.FindChild("button"), "idleRewardRedDot", {-8, -8});
    // The gathered amount sits on the icon, over the caption.
    SceneObject* caption = idle.FindChild("caption");
    // The amount created next uses the same anchor and offset, so the fixed caption has to be
    // hidden or the two texts would overlap.
    caption->SetActive(false);
    Text& amount = Label(idle, "idleRewardNumber", "0", BOTTOM, {0, 4}, {200, 44}, 38,
                         TextAlign::Center, Palette::GOLD);
    hud.idleRewardGroup = idle.ref();
    hud.idleRewardRedDot = idleDot.ref();
    hud.idleRewardNumber = RefOf(amount);
}

// Builds the buy buttons for one unit type. Melee and ranged mirror each other: one is anchored
// and pivoted at the bottom left with an offset of 30, the other at the bottom right with -30, so
// both keep the same distance from their screen edge.
void BuildSpawnGroup(SceneObject& bot, UIManager& hud, MonsterType type) {
    bool melee = type == MonsterType::Melee;
    glm::vec2 anchor = melee ? BOTTOM_LEFT : BOTTOM_RIGHT;
    glm::vec2 pivot = melee ? glm::vec2(0, 0) : glm::vec2(1, 0);
    SceneObject& group = Element(bot, melee ? "MeleeGroup" : "RangedGroup", anchor,
                                 {melee ? 30.0f : -30.0f, 44}, {340, 380}, pivot);
    // The enum value is the index, so spawnGroupUIs needs a slot for each type passed in here.
    SpawnGroupUI& ui = hud.spawnGroupUIs[static_cast<size_t>(type)];
    Ref<UIManager> self = RefOf(hud);

    // The main button fills heights 0 to 240 of the group. The smaller button above it covers 256
    // to 376, which leaves a gap of 16 and fits the group's height of 380.
    Button& main = MakeButton(group, "mainButton", melee ? ButtonStyle::Green : ButtonStyle::Blue,
                              BOTTOM, {0, 120}, {340, 240});
    SceneObject& face = main.sceneObject();
    Icon(face, "kindIcon", melee ? "kind_melee" : "kind_ranged", TOP, {0, -60}, {100, 100});
    Label(face, "kindName", melee ? "MELEE" : "RANGED", CENTRE, {0, -16}, {320, 60}, 50);
    // The price row and the upgrade mark lie over the button as the group's own elements, so
    // the group names them; they shrink with the button when it is pressed.
    SceneObject& price = Element(group, "priceBack", BOTTOM, {0, 52}, {300, 72});
    Decor(price, {0, 0, 0, 0.28f}, 36);
    // The coin and video icons share one spot in the price row, so showing both at once would draw
    // one over the other.
    Image& coin = Icon(group, "coinIcon", "coin", BOTTOM, {-106, 52}, {64, 64});
    Image& video = Icon(group, "videoIcon", "video", BOTTOM, {-106, 52}, {70, 60});
    Text& cost = Label(group, "costText", "200", BOTTOM, {30, 54}, {220, 64}, 52);
    Image& upgrade = Icon(group, "upgradeIcon", "upgrade", BOTTOM, {130, 200}, {92, 92});
    for (SceneObject* follower : {&price, &coin.sceneObject(), &video.sceneObject(),
                                  &cost.sceneObject(), &upgrade.sceneObject()}) {
        main.overlays.push_back(follower->ref());
    }
    // One handler serves both types; the captured flag picks the manager's method at click time.
    main.AddListener([self, melee] {
        if (self) {
            melee ? self->OnMeleeClick() : self->OnRangedClick();
        }
    });
    ui.mainButton = RefOf(main);
    ui.coinIcon = RefOf(coin);
    ui.videoIcon = RefOf(video);
    ui.costText = RefOf(cost);
    ui.upgradeIcon = RefOf(upgrade);

    Button& max =
        MakeButton(group, "buyMaxButton", ButtonStyle::Purple, BOTTOM, {0, 316}, {300, 120});
    SceneObject& maxFace = max.sceneObject();
    // The portrait stays inside the face, clear of the rim and the lip.
    SceneObject& avatarBack = Element(maxFace, "avatarBack", LEFT, {62, 6}, {96, 96});
    Decor(avatarBack, {1, 1, 1, 0.25f}, 48);
    // The portrait created next is larger and has the same centre, so it lies over this icon.
    Icon(avatarBack, "kindIcon", melee ? "kind_melee" : "kind_ranged", CENTRE, {0, 0}, {66, 66});
    SceneObject& avatar = Element(maxFace, "buyMaxAvatar", LEFT, {62, 6}, {100, 100});
    auto& raw = Decor(avatar.AddComponent<platform::ui::RawImage>());
    // The level it buys, shown 1-based as the units show theirs.
    Text& maxLevel = Label(maxFace, "buyMaxLevel", "MAX", CENTRE, {58, 28}, {170, 44}, 36,
                           TextAlign::Center, Palette::GOLD);
    Icon(maxFace, "coinIcon", "coin", CENTRE, {2, -20}, {44, 44});
    Text& maxCost = Label(maxFace, "buyMaxCost", "0", CENTRE, {80, -18}, {130, 50}, 42);
    ui.buyMaxLevel = RefOf(maxLevel);
    ui.buyMaxButton = RefOf(max);
    ui.buyMaxCost = RefOf(maxCost);
    ui.buyMaxAvatar = RefOf(raw);
    // Hides the whole upper button including its contents, which are its children. The main button
    // is not affected, because it is a sibling within the group.
    maxFace.SetActive(false);
}

// Builds the bottom band and its controls. It stores the band in hud.bot, which BuildHud reads
// afterwards for the scaler. The shade is created before the buttons, so it stays behind them.
void BuildBottomPanel(SceneObject& canvas, UIManager& hud) {
    SceneObject& bot = Band(canvas, "bot", false, 600);
    hud.bot = bot.ref();
    // A soft shade under the buttons so they read over any battlefield.
    SceneObject& shade = Band(bot, "shade", false, 380, -40, 100);
    Decor(shade, {0.03f, 0.05f, 0.12f, 0.35f}, 120);

    BuildSpawnGroup(bot, hud, MonsterType::Melee);
    BuildSpawnGroup(bot, hud, MonsterType::Ranged);

    Ref<UIManager> self = RefOf(hud);
    // The button stands at 164 with a height of 240, so it reaches from 44 to 284, level with the
    // main buttons of the two spawn groups, whose groups start at 44.
    Button& fight =
        MakeButton(bot, "startFightBtn", ButtonStyle::Orange, BOTTOM, {0, 164}, {300, 240});
    Icon(fight.sceneObject(), "fightIcon", "fight", TOP, {0, -76}, {128, 128});
    Label(fight.sceneObject(), "caption", "FIGHT!", BOTTOM, {0, 64}, {280, 80}, 64);
    OnClick(fight, self, &UIManager::StartFight);
    hud.startFightBtn = RefOf(fight);

    // Covers heights 306 to 406, which leaves 22 above the fight button.
    Button& coins = MakeButton(bot, "inGameRewardVideoButton", ButtonStyle::Green, BOTTOM, {0, 356},
                               {260, 100});
    Icon(coins.sceneObject(), "videoIcon", "video", LEFT, {50, 6}, {66, 56});
    Icon(coins.sceneObject(), "coinIcon", "coin", LEFT, {120, 6}, {56, 56});
    Label(coins.sceneObject(), "caption", "FREE", RIGHT, {-62, 6}, {120, 60}, 40);
    OnClick(coins, self, &UIManager::ShowInGameRewardVideo);

    // This button and the settings button mirror each other above the spawn groups. Their lower
    // edge is at 530 - 65 = 465, while the groups end at 44 + 380 = 424.
    Button& cards =
        MakeButton(bot, "cardsButton", ButtonStyle::Blue, BOTTOM_LEFT, {100, 530}, {130, 130});
    Icon(cards.sceneObject(), "icon", "cards", CENTRE, {0, 6}, {96, 96});
    Button& settings =
        MakeButton(bot, "settingsButton", ButtonStyle::Grey, BOTTOM_RIGHT, {-100, 530}, {130, 130});
    Icon(settings.sceneObject(), "icon", "settings", CENTRE, {0, 6}, {96, 96});
}

void BuildTutorial(SceneObject& canvas, UIManager& hud) {
    // The holder goes on the upper edge of the control to press; the picture hangs above it
    // upside down, its fingertip on the edge, so the control's caption and price stay in view.
    SceneObject& hand = Element(canvas, "clickHandTutorial", CENTRE, {0, 0}, {10, 10});
    // The picture is a child of a tiny holder, so its offset and half turn stay fixed while the
    // tutorial places the holder.
    SceneObject& picture = Element(hand, "hand", CENTRE, {-12, 40}, {150, 150});
    picture.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    picture.AddComponent<Image>().sprite = "hand";
    Decor(*picture.GetComponent<Image>());
    picture.GetComponent<Image>()->preserveAspect = true;
    // The bobbing moves the picture between 40 and 70 above the holder, not the holder itself, so
    // it does not disturb the position the tutorial sets.
    platform::Tweens::LocalMoveY(picture.transform(), 70.0f, 0.45f)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetUpdate(true);
    hand.SetActive(false);
    hud.clickHandTutorial = hand.ref();

    // The hint reads above the field, where the hidden top panel was, clear of the hand's way.
    SceneObject& drag = Element(canvas, "dragTutorial", CENTRE, {0, 560}, {900, 240});
    Label(drag, "hint", "DRAG TWO EQUAL UNITS TOGETHER!", TOP, {0, -20}, {900, 70}, 50,
          TextAlign::Center, Palette::GOLD);
    // The tutorial moves the holder from a unit to its twin; the picture's fingertip (near
    // its upper left) is on the holder.
    SceneObject& slide = Element(drag, "hand", CENTRE, {0, 0}, {10, 10});
    SceneObject& slidePicture = Element(slide, "picture", CENTRE, {10, -56}, {130, 130});
    Image& slideImg = slidePicture.AddComponent<Image>();
    slideImg.sprite = "hand";
    Decor(slideImg);
    slideImg.preserveAspect = true;
    // The hand is inactive in its own right as well as through its parent. Activating dragTutorial
    // shows only the hint; the hand needs its own activation.
    slide.SetActive(false);
    drag.SetActive(false);
    hud.dragTutorial = drag.ref();
    hud.dragTutorialHand = slide.ref();
}

// Prepares eight coins and a waypoint for each, stored in two lists where the same index belongs
// to the same direction. It runs after the coin counter, whose icon it takes as the target.
void BuildCoinFx(SceneObject& canvas, UIManager& hud) {
    SceneObject& fxObject = Element(canvas, "EarnCoinFx", CENTRE, {0, 0}, {10, 10});
    EarnCoinFx& fx = fxObject.AddComponent<EarnCoinFx>();
    constexpr int COINS = 8;
    for (int i = 0; i < COINS; ++i) {
        // Spreads the coins evenly over a full turn, in steps of an eighth. The cast comes before
        // the division, so the fraction is kept.
        float a = static_cast<float>(i) / COINS * 6.2831853f;
        // The start points form a small ellipse and the waypoints a wider one, so the coins burst
        // outwards. For i = 0 the coin goes from (70, -100) to (320, 80), for i = 2 from about (0,
        // -50) to (0, 320).
        glm::vec2 start(std::cos(a) * 70.0f, std::sin(a) * 50.0f - 100.0f);
        glm::vec2 point(std::cos(a) * 320.0f, std::sin(a) * 240.0f + 80.0f);
        SceneObject& waypoint =
            Element(fxObject, "point" + std::to_string(i), CENTRE, point, {10, 10});
        Image& coin = Icon(fxObject, "coin" + std::to_string(i), "coin", CENTRE, start, {90, 90});
        coin.sceneObject().SetActive(false);
        fx.arrPoint.push_back(waypoint.ref());
        fx.coinImages.push_back(coin.sceneObject().ref());
    }
    // Without a coin container the target stays unset and the rest of the effect is still built.
    if (hud.coinContainer) {
        fx.target = Ref<SceneObject>(hud.coinContainer->FindChild("coinIcon"));
    }
    hud.earnCoinFx = RefOf(fx);
}

}  // namespace

// Builds the HUD on the given canvas. The top band comes first because three builders fill it; the
// bottom panel must precede the scaler, and the coin counter must precede the coin effect.
void BuildHud(SceneObject& canvas, UIManager& hud) {
    SceneObject& top = Band(canvas, "topUI", true, 560);
    hud.topUI = top.ref();
    BuildCoinCounter(top, hud);
    BuildLevelCounter(top, hud);
    BuildRewardIcons(top, hud);
    BuildBottomPanel(canvas, hud);
    BuildTutorial(canvas, hud);
    BuildCoinFx(canvas, hud);
    HudScaler& scaler = canvas.AddComponent<HudScaler>();
    // The bottom band comes from the Ref that BuildBottomPanel stored, so it may be null and is
    // then skipped. The scaler gets the bands' RectTransforms only; elements placed directly on
    // the canvas, such as the toast, are not on its list.
    for (SceneObject* band : {&top, hud.bot.Get()}) {
        if (band != nullptr) {
            scaler.bands.push_back(Ref<RectTransform>(band->GetComponent<RectTransform>()));
        }
    }

    // Toasts rise from (0, -900) to (0, -700) of their holder, which stands so that they
    // show above the bottom panel's buttons on every screen height.
    SceneObject& toastHolder = Element(canvas, "toast", BOTTOM, {0, TOAST_HOLDER_Y}, {10, 10});
    // The text's centre starts at 1590 - 900 = 690 above the bottom edge. Half its height of 110
    // puts the lower side at 635, which is 40 above the tallest button.
    Text& toast = Label(toastHolder, "toastText", "", CENTRE, {0, -900}, {1000, 110}, 60);
    toast.backColor = TOAST_BACK;
    toast.backPadding = 44.0f;
    toast.sceneObject().SetActive(false);
    // GameUi.cpp later moves this text's parent to the front of the canvas, so the text has to
    // stay inside its own holder.
    hud.toastText = Ref<Text>(&toast);

    // The fight view: closer over the middle of the field, a little flatter.
    hud.camOffsetPos = {0.0f, -1.0f, 1.4f};
    hud.camOffsetRot = {-2.0f, 0.0f, 0.0f};
}

}  // namespace content::ui
