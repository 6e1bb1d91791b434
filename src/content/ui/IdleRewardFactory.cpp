/*
 * Assembles the idle reward popup and hands its live parts to the IdleReward component. The shared
 * shell comes first, since its root is the parent of everything the helpers add. Each helper then
 * draws one horizontal slice of the panel, from the chest at the top to the two claim buttons at
 * the bottom, and stores the labels that change at run time in the component's fields. Clicks go
 * to the component's own methods through a Ref to it.
 */
#include "content/ui/IdleRewardFactory.h"

#include "content/ui/PopupShell.h"
#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/UserData.h"
#include "rewards/IdleReward.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Text;

constexpr glm::vec4 CAPTION{0.80f, 0.88f, 1.0f, 1.0f};

template <class T>
Ref<T> RefOf(T& t) {
    return Ref<T>(&t);
}

// The labels of the design's fields are children of the panel itself, so that they read
// "IdleReward/time"; the pills and icons around them are drawn first.

// The chest on slowly turning rays.
void Treasure(SceneObject& root) {
    // Created before the chest, so the chest is drawn over them.
    platform::ui::Image& rays = Icon(root, "rays", "sunburst", CENTRE, {0, 250}, {620, 620});
    rays.color = {1.0f, 0.9f, 0.5f, 0.75f};
    platform::Transform* turn = &rays.transform();
    // One full turn takes 16 seconds. Since -360 and 0 degrees look the same, restarting with
    // linear easing shows neither a jump nor a change of speed.
    platform::Tweens::FromTo<float>(
        [turn](float angle) {
            turn->SetLocalEulerAngles({0, 0, angle});
        },
        0.0f, -360.0f, 16.0f)
        .SetTarget(rays.sceneObject())
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopType::Restart)
        .SetUpdate(true);
    Icon(root, "chestIcon", "chest", CENTRE, {0, 240}, {330, 330});
}

void Clock(SceneObject& root, IdleReward& popup) {
    Label(root, "timeCaption", "TIME AWAY  (MAX 2 HOURS)", CENTRE, {0, 50}, {800, 50}, 38,
          TextAlign::Center, CAPTION);
    SceneObject& pill = Element(root, "timeBox", CENTRE, {0, -30}, {560, 110});
    Decor(pill, Palette::PILL, 55);
    Icon(pill, "clockIcon", "clock", LEFT, {56, 4}, {118, 118});
    // A child of the root rather than of the pill, so its offset is measured from the panel's
    // centre: 40 right of the pill's middle leaves room for the clock icon.
    Text& time = Label(root, "time", "00:00:00", CENTRE, {40, -28}, {420, 96}, 84);
    popup.time = RefOf(time);
}

void Amount(SceneObject& root, IdleReward& popup) {
    Icon(root, "coinIcon", "coin", CENTRE, {-230, -175}, {130, 130});
    Text& amount = Label(root, "rewardNumber", "0", CENTRE, {70, -171}, {500, 140}, 130,
                         TextAlign::Center, Palette::GOLD);
    amount.outlineWidth = 0.18f;
    popup.rewardNumber = RefOf(amount);
    // The rate label holds "(+" and the number; the rest of the line is ours.
    Icon(root, "rateCoin", "coin", CENTRE, {-98, -276}, {52, 52});
    // Right-aligned so that the number grows to the left, away from the coin. The box ends at x =
    // -280 + 150 = -130, the coin covers -124 to -72 and the unit text starts at -66, so the three
    // read as one line.
    Text& rate = Label(root, "rewardSpeed", "(+0", CENTRE, {-280, -278}, {300, 60}, 50,
                       TextAlign::Right, Palette::WHITE);
    popup.rewardSpeed = RefOf(rate);
    Label(root, "rewardSpeedUnit", "EVERY 10 SEC)", CENTRE, {84, -278}, {300, 60}, 50,
          TextAlign::Left, CAPTION);
}

void Buttons(SceneObject& root, IdleReward& popup) {
    Ref<IdleReward> self = RefOf(popup);
    Button& claim = MakeButton(root, "claimButton", ButtonStyle::Green, CENTRE, {-215, -430},
                               {390, 170}, "CLAIM", 76);
    OnClick(claim, self, &IdleReward::Claim);
    // Made without a caption, because its face holds an icon and a label of its own. Both buttons
    // are 390 wide at x = -215 and 215, which leaves a gap of 40 between them.
    Button& video = MakeButton(root, "claimWithVideoButton", ButtonStyle::Orange, CENTRE,
                               {215, -430}, {390, 170});
    Icon(video.sceneObject(), "videoIcon", "video", LEFT, {90, 6}, {110, 100});
    Label(video.sceneObject(), "caption", "x2", CENTRE, {50, 6}, {200, 120}, 96);
    OnClick(video, self, &IdleReward::ClaimWithRewardVideo);
}

}  // namespace

void BuildIdleReward(SceneObject& canvas, UIManager& hud) {
    PopupShell shell =
        BuildPopupShell(canvas, "IdleReward", "IDLE REWARD", {0, 20}, {940, 1160}, {"banner_win"});
    IdleReward& popup = shell.host->AddComponent<IdleReward>();
    popup.root = shell.root->ref();
    popup.background = RefOf(*shell.background);
    // Read from the HUD at this moment, so the HUD's idle group has to be set before this popup is
    // built.
    popup.startButton = GroupButton(hud.idleRewardGroup);
    Treasure(*shell.root);
    Clock(*shell.root, popup);
    Amount(*shell.root, popup);
    Buttons(*shell.root, popup);
    Ref<IdleReward> self = RefOf(popup);
    OnClick(*shell.closeButton, self, &IdleReward::CloseClick);
}

}  // namespace content::ui
