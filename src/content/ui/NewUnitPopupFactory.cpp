/*
 * Builds the popup that presents a new unit: a turning light burst with the figure in front, the
 * unit's card, a video button with its reward and a close button. The NewUnitPopup component sits
 * on a host that stays active, while the backdrop, panel and close button below it start hidden.
 * The component gets references to these parts, so it can show and fill them later. The HUD's
 * cards button is looked up by name on the same canvas, so it has to exist before this runs.
 */
#include "content/ui/NewUnitPopupFactory.h"

#include <glm/gtc/quaternion.hpp>

#include "content/ui/CardItemFactory.h"
#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/NewUnitPopup.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Image;

constexpr glm::vec2 PANEL_SIZE{940, 1440};

}  // namespace

NewUnitPopup& BuildNewUnitPopup(SceneObject& canvas, UnitPortraits& portraits) {
    // Stays active: the popup's routines (the button shake) run on it while it is closed.
    SceneObject& host = Fill(canvas, "NewUnitPopup");
    NewUnitPopup& popup = host.AddComponent<NewUnitPopup>();
    Ref<NewUnitPopup> self(&popup);

    Image& background = Backdrop(host, "background");
    background.sceneObject().SetActive(false);

    SceneObject& root = FramedPanel(host, "root", CENTRE, {0, -20}, PANEL_SIZE);
    // Lets the panel itself take touches, so they do not fall through to the backdrop behind it.
    root.GetComponent<Image>()->raycastTarget = true;
    SceneObject& ribbon = Element(root, "title", TOP, {0, 40}, {700, 160});
    Image& banner = ribbon.AddComponent<Image>();
    banner.sprite = "banner_win";
    banner.preserveAspect = true;
    Decor(banner);
    Label(ribbon, "caption", "NEW HERO!", CENTRE, {0, 14}, {560, 96}, 72);

    // The figure turns in front of a slowly turning burst of light.
    SceneObject& burst = Element(root, "sunburst", TOP, {0, -370}, {760, 760});
    Image& light = burst.AddComponent<Image>();
    light.sprite = "sunburst";
    light.preserveAspect = true;
    Decor(light);
    light.color = {1.0f, 1.0f, 1.0f, 0.55f};
    // The tween repeats without end, so its callback holds a Ref and checks it before each use
    // instead of relying on the burst still being there.
    Ref<SceneObject> turning = burst.ref();
    // Each loop is one full turn in 12 seconds. It ends at -360 degrees, which looks the same as
    // the 0 it starts from, so the repeat is seamless.
    platform::Tweens::FromTo<float>(
        [turning](float degrees) {
            if (turning) {
                turning->transform().SetLocalRotation(
                    glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
            }
        },
        0.0f, -360.0f, 12.0f)
        .SetTarget(burst)
        .SetLoops(-1)
        .SetEase(platform::Ease::Linear);
    // Shares the burst's anchor and offset but is smaller, 600 against 760, and is added later, so
    // the light shows around the figure.
    SceneObject& hero = Element(root, "heroIcon", TOP, {0, -370}, {600, 600});
    auto& heroImage = Decor(hero.AddComponent<platform::ui::RawImage>());
    popup.heroIcon = Ref<platform::ui::RawImage>(&heroImage);

    CardItem& card =
        BuildCardItem(root, "card", {0, -190}, {300, 390}, portraits, MonsterType::Melee, -1);
    popup.card = Ref<CardItem>(&card);

    Label(root, "videoCaption", "WATCH A VIDEO FOR", BOTTOM, {0, 236}, {700, 60}, 46,
          TextAlign::Center, {0.85f, 0.92f, 1.0f, 1.0f});
    Button& video =
        MakeButton(root, "videoButton", ButtonStyle::Green, BOTTOM, {0, 110}, {560, 160});
    SceneObject& face = video.sceneObject();
    Icon(face, "videoIcon", "video", LEFT, {80, 8}, {110, 96});
    Icon(face, "coinIcon", "coin", LEFT, {200, 8}, {86, 86});
    // The zero is only the starting text; the component reaches this label through rewardNumber.
    platform::ui::Text& reward = Label(face, "rewardNumber", "0", LEFT, {360, 8}, {260, 90}, 74,
                                       TextAlign::Center, Palette::GOLD);
    popup.rewardNumber = Ref<platform::ui::Text>(&reward);
    OnClick(video, self, &NewUnitPopup::OnShowVideoClick);

    // Beside the panel rather than on it, so it shows at once and does not grow with it.
    Button& close =
        MakeButton(host, "closeButton", ButtonStyle::Red, CENTRE, {410, 680}, {130, 130});
    Icon(close.sceneObject(), "icon", "close", CENTRE, {0, 6}, {100, 100});
    OnClick(close, self, &NewUnitPopup::CloseClick);
    // Needs hiding on its own: as a child of the host it is not covered by the root being switched
    // off below.
    close.sceneObject().SetActive(false);

    popup.root = root.ref();
    popup.background = Ref<Image>(&background);
    popup.closeButton = close.sceneObject().ref();
    root.SetActive(false);
    // If the canvas has no element of this name, startButton is left as the component initialised
    // it and the popup is still returned.
    if (SceneObject* button = canvas.FindDescendant("cardsButton")) {
        popup.startButton = Ref<Button>(button->GetComponent<Button>());
    }
    return popup;
}

}  // namespace content::ui
