/*
 * Builds a developer panel on a canvas root of its own and hands back the component that runs it.
 * The component sits on the canvas, the visible popup hangs below it, and the buttons call the
 * component's methods through one shared Ref. The popup, the HUD canvas and the callback that
 * shows the bat are stored on the component last, once the widgets exist.
 */
#include "content/ui/CheatPopupFactory.h"

#include <functional>
#include <string>

#include "content/ui/UiKit.h"
#include "devtools/CheatPopup.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/BattyReward.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;

// Above the HUD and its popups, below the video break.
constexpr int CHEAT_SORTING_ORDER = 50;

}  // namespace

CheatPopup& BuildCheatPopup(platform::Scene& scene, SceneObject& hudCanvas) {
    SceneObject& canvas = CanvasRoot(scene, "CheatUI", CHEAT_SORTING_ORDER);
    CheatPopup& cheat = canvas.AddComponent<CheatPopup>();
    Ref<CheatPopup> self(&cheat);

    SceneObject& popup = Fill(canvas, "cheatPopup");
    Backdrop(popup, "backdrop").color = {0.0f, 0.0f, 0.0f, 0.6f};
    SceneObject& panel = FramedPanel(popup, "panel", CENTRE, {0, 40}, {860, 1040});
    Label(panel, "title", "CHEATS", TOP, {0, -70}, {700, 110}, 96, TextAlign::Center,
          Palette::GOLD);
    Label(panel, "subtitle", "DEVELOPER PANEL", TOP, {0, -150}, {700, 50}, 38, TextAlign::Center,
          {0.80f, 0.86f, 1.0f, 1.0f});

    // The saved level between its two buttons.
    SceneObject& levelRow = Element(panel, "levelRow", TOP, {0, -300}, {760, 190});
    // The level box is 300 wide and so covers -150 to 150. The two 180-wide buttons at -260 and
    // 260 begin at 170 on either side, which leaves a gap of 20 and ends at 350, inside the row's
    // half width of 380.
    SceneObject& levelBack = Element(levelRow, "levelBack", CENTRE, {0, 0}, {300, 170});
    Decor(levelBack, Palette::PILL, 40);
    Label(levelBack, "levelCaption", "LEVEL", TOP, {0, -12}, {280, 44}, 38, TextAlign::Center,
          {0.80f, 0.86f, 1.0f, 1.0f});
    platform::ui::Text& level =
        Label(levelBack, "levelText", "1", CENTRE, {0, -18}, {280, 100}, 92);
    cheat.levelText = Ref<platform::ui::Text>(&level);
    Button& dec =
        MakeButton(levelRow, "DecLevel", ButtonStyle::Red, CENTRE, {-260, 0}, {180, 170}, "-", 110);
    OnClick(dec, self, &CheatPopup::DecLevel);
    Button& inc = MakeButton(levelRow, "IncLevel", ButtonStyle::Green, CENTRE, {260, 0}, {180, 170},
                             "+", 110);
    OnClick(inc, self, &CheatPopup::IncLevel);

    Button& coins = MakeButton(panel, "Add1BCoin", ButtonStyle::Orange, TOP, {0, -510}, {660, 150});
    Icon(coins.sceneObject(), "coinIcon", "coin", CENTRE, {-200, 6}, {96, 96});
    Label(coins.sceneObject(), "caption", "+1B COINS", CENTRE, {50, 6}, {420, 90}, 68);
    OnClick(coins, self, &CheatPopup::Add1BCoin);

    // Two 320-wide buttons at -170 and 170 leave 20 between them and span 660 together, the same
    // width as the coin button above.
    Button& hud = MakeButton(panel, "ShowHideUI", ButtonStyle::Blue, TOP, {-170, -700}, {320, 150},
                             "HUD", 64);
    OnClick(hud, self, &CheatPopup::ShowHideUI);
    Button& bat = MakeButton(panel, "ShowBattyReward", ButtonStyle::Purple, TOP, {170, -700},
                             {320, 150}, "BAT", 64);
    OnClick(bat, self, &CheatPopup::ShowBattyReward);

    Button& done =
        MakeButton(panel, "Done", ButtonStyle::Green, TOP, {0, -890}, {500, 170}, "DONE", 84);
    OnClick(done, self, &CheatPopup::Done);

    // The bat is looked up when the callback runs, not while the panel is built, so the build
    // order of the two does not matter; without an instance the call does nothing.
    cheat.releaseBat = [] {
        if (platform::Ref<BattyReward> bat = BattyReward::I()) {
            bat->ShowBattyGO();
        }
    };
    // The popup is a child of the component's object, so it can be switched off while the
    // component itself stays active.
    cheat.cheatPopup = popup.ref();
    cheat.gameUI = hudCanvas.ref();
    return cheat;
}

}  // namespace content::ui
