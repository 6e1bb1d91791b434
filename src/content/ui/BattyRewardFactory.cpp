#include "content/ui/BattyRewardFactory.h"

#include "content/battle/LookLibrary.h"
#include "content/ui/UiKit.h"
#include "looks/LookCatalog.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/BattyReward.h"
#include "ui/EndGamePopup.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Text;

// Over the middle of the field, high enough to clear the units' heads and short of the
// far row, so it reads against the ground without hiding anybody.
constexpr glm::vec3 BAT_HOME{0.0f, 2.6f, 4.2f};
// The tap target: a little larger than the bat on screen, so a moving bat is easy to hit.
constexpr glm::vec2 TAP_SIZE{300.0f, 240.0f};
constexpr glm::ivec2 PICTURE_PIXELS{256, 256};

SceneObject& BuildBat(SceneObject& canvas) {
    SceneObject& bat = canvas.scene().CreateObject("battyGO");
    bat.transform().SetPosition(BAT_HOME);
    platform::Engine& engine = canvas.engine();
    SceneObject& look = engine.Instantiate(*LookLibrary::Get(engine, looks::BAT_LOOK), &bat);
    // Only the bat's own camera draws it; the UI shows that picture.
    for (platform::Drawable* d : look.GetComponentsInChildren<platform::Drawable>(true)) {
        d->layer = BattyReward::LAYER;
    }
    bat.SetActive(false);
    return bat;
}

platform::Camera& BuildBatCamera(SceneObject& canvas) {
    SceneObject& o = canvas.scene().CreateObject("battyCamera");
    auto& camera = o.AddComponent<platform::Camera>();
    camera.clearColour = {0.0f, 0.0f, 0.0f, 0.0f};
    camera.cullingMask = 1u << BattyReward::LAYER;
    camera.nearPlane = 1.0f;
    camera.farPlane = 20.0f;
    camera.targetSize = PICTURE_PIXELS;
    return camera;
}

void BuildPopup(SceneObject& root, BattyReward& batty) {
    SceneObject& popup = FramedPanel(root, "popup", CENTRE, {0, 140}, {760, 860});
    Ref<BattyReward> self(&batty);

    Label(popup, "title", "BONUS BAT!", TOP, {0, -70}, {640, 90}, 76, platform::TextAlign::Center,
          Palette::GOLD);
    Icon(popup, "glow", "sunburst", TOP, {0, -320}, {520, 400}).color = {1, 1, 1, 0.55f};
    Icon(popup, "batIcon", "bat", TOP, {0, -320}, {400, 320});

    SceneObject& amount = Element(popup, "amountBack", CENTRE, {0, -110}, {470, 130});
    Decor(amount, Palette::PILL, 65);
    Icon(popup, "coinIcon", "coin", CENTRE, {-140, -110}, {120, 120});
    Text& coin = Label(popup, "coin", "+0", CENTRE, {45, -106}, {320, 110}, 92,
                       platform::TextAlign::Center, Palette::GOLD);

    Button& video =
        MakeButton(popup, "videoButton", ButtonStyle::Green, BOTTOM, {0, 130}, {470, 160});
    Icon(video.sceneObject(), "videoIcon", "video", LEFT, {90, 8}, {100, 84});
    Label(video.sceneObject(), "caption", "CLAIM", RIGHT, {-150, 8}, {240, 90}, 70);
    OnClick(video, self, &BattyReward::ShowVideo);

    Button& close =
        MakeButton(popup, "closeButton", ButtonStyle::Red, TOP_RIGHT, {-20, -20}, {120, 120});
    Icon(close.sceneObject(), "icon", "close", CENTRE, {0, 6}, {76, 76});
    OnClick(close, self, &BattyReward::Hide);

    popup.SetActive(false);
    batty.popup = popup.ref();
    batty.coin = Ref<Text>(&coin);
}

}  // namespace

BattyReward& BuildBattyReward(SceneObject& canvas) {
    SceneObject& root = Fill(canvas, "BattyReward");
    BattyReward& batty = root.AddComponent<BattyReward>();
    Ref<BattyReward> self(&batty);

    batty.battyGO = BuildBat(canvas).ref();
    batty.batCamera = Ref<platform::Camera>(&BuildBatCamera(canvas));

    // The flight draws right over the HUD's panels, under their popups and toasts: the bat
    // passes in front of the buttons and takes a tap first where the two meet.
    SceneObject& flight = Fill(canvas, "BattyFlight");
    SceneObject* hudBottom = canvas.FindChild("bot");
    flight.SetSiblingIndex(hudBottom != nullptr ? hudBottom->SiblingIndex() + 1 : 0);
    // Invisible but hit-tested: a tap on the bat lands here, never on the battlefield's drag.
    SceneObject& tap = Element(flight, "battyClickButton", CENTRE, {0, 0}, TAP_SIZE);
    tap.AddComponent<Image>().color = glm::vec4(0.0f);
    OnClick(tap.AddComponent<Button>(), self, &BattyReward::Show);
    SceneObject& picture = Element(tap, "batPicture", CENTRE, {0, 0}, TAP_SIZE);
    platform::ui::RawImage& raw = Decor(picture.AddComponent<platform::ui::RawImage>());
    batty.batPicture = Ref<platform::ui::RawImage>(&raw);
    tap.SetActive(false);
    batty.battyClickButton = tap.ref();

    Image& backdrop = Backdrop(root, "background");
    backdrop.sceneObject().SetActive(false);
    batty.background = Ref<Image>(&backdrop);
    BuildPopup(root, batty);

    return batty;
}

}  // namespace content::ui
