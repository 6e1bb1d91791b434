#include "content/ui/VideoBreakFactory.h"

#include "content/ui/CardItemFactory.h"
#include "content/ui/UiKit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/VideoBreak.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Text;

// Above the HUD, its popups and the cheat panel (50): a video covers everything.
constexpr int VIDEO_BREAK_SORTING_ORDER = 60;
constexpr glm::vec4 SOFT_BLUE{0.80f, 0.86f, 1.0f, 1.0f};

}  // namespace

VideoBreak& BuildVideoBreak(platform::Scene& scene, UnitPortraits& portraits) {
    SceneObject& canvas = CanvasRoot(scene, "VideoBreakUI", VIDEO_BREAK_SORTING_ORDER);
    VideoBreak& screen = canvas.AddComponent<VideoBreak>();
    Ref<VideoBreak> self(&screen);

    SceneObject& root = Fill(canvas, "VideoBreak");
    // The backdrop takes every press: nothing under a video is clickable.
    Backdrop(root, "backdrop").color = {0.02f, 0.01f, 0.06f, 1.0f};
    // Past the edges, so the picture's soft rim never lets the game show through.
    Image& gradient = Fill(root, "gradient", {-12, -12, -12, -12}).AddComponent<Image>();
    gradient.sprite = "videobreak_backdrop";
    Decor(gradient);

    // The top bar: what this is, the seconds left, and the way out.
    SceneObject& badge = Element(root, "adBadge", TOP_LEFT, {50, -80}, {640, 120}, {0, 1});
    Decor(badge, Palette::PILL, 60);
    Icon(badge, "videoIcon", "video", LEFT, {75, 0}, {100, 92});
    Label(badge, "titleText", "REWARDED VIDEO", LEFT, {385, 2}, {470, 70}, 50, TextAlign::Center,
          Palette::GOLD);

    SceneObject& timer = Element(root, "timer", TOP_RIGHT, {-240, -140}, {120, 120});
    Decor(timer, Palette::INK, 60);
    SceneObject& disc = Fill(timer, "disc", {8, 8, 8, 8});
    Decor(disc, Palette::PURPLE, 52);
    Text& countdown = Label(timer, "countdownText", "5", CENTRE, {0, 2}, {110, 90}, 72);
    screen.countdownText = Ref<Text>(&countdown);

    Button& close =
        MakeButton(root, "closeButton", ButtonStyle::Red, TOP_RIGHT, {-100, -140}, {120, 120});
    Icon(close.sceneObject(), "icon", "close", CENTRE, {0, 6}, {90, 90});
    OnClick(close, self, &VideoBreak::Close);
    screen.closeButton = close.sceneObject().ref();

    // The show: a unit still to come, turning light behind its card.
    SceneObject& stage = Element(root, "stage", CENTRE, {0, 130}, {1080, 1100});
    Image& light = Icon(stage, "sunburst", "sunburst", CENTRE, {0, -40}, {1050, 1050});
    light.color = {1.0f, 1.0f, 1.0f, 0.6f};
    Decor(light);
    screen.sunburst = light.sceneObject().ref();
    Text& level =
        Label(stage, "levelText", "", TOP, {0, -30}, {900, 70}, 56, TextAlign::Center, SOFT_BLUE);
    screen.levelText = Ref<Text>(&level);
    CardItem& card =
        BuildCardItem(stage, "card", {0, -40}, {500, 660}, portraits, MonsterType::Melee, -1);
    screen.card = Ref<CardItem>(&card);

    Text& name = Label(root, "unitName", "", CENTRE, {0, -520}, {1000, 120}, 104, TextAlign::Center,
                       Palette::GOLD);
    screen.unitName = Ref<Text>(&name);
    Text& caption =
        Label(root, "captionText", VideoBreak::CAPTION_LOCKED, CENTRE, {0, -640}, {1000, 90}, 76);
    screen.captionText = Ref<Text>(&caption);

    // How far the video has run; the reward comes at its end.
    SceneObject& bar = Element(root, "progressBar", BOTTOM, {0, 210}, {860, 56});
    Decor(bar, Palette::INK, 28);
    SceneObject& fillArea = Fill(bar, "fillArea", {8, 8, 8, 8});
    Decor(fillArea, Palette::PILL, 20);
    Image& fill = Decor(Fill(fillArea, "progressFill"), Palette::GOLD, 20);
    fill.fillAmount = 0.0f;
    screen.progressFill = Ref<Image>(&fill);
    Label(root, "rewardHint", "WATCH TO THE END FOR YOUR REWARD", BOTTOM, {0, 120}, {1000, 60}, 44,
          TextAlign::Center, SOFT_BLUE);

    screen.root = root.ref();
    root.SetActive(false);
    return screen;
}

}  // namespace content::ui
