/*
 * Builds the settings popup as a permanently active host with the component on it, and a hidden
 * child holding everything the player sees. The switches and buttons are created first, then
 * handed to the component through its fields and click listeners. The HUD and its settings button
 * are connected last, and either may be absent.
 */
#include "content/ui/SettingPopupFactory.h"

#include <string>

#include "content/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/SettingPopup.h"
#include "ui/SwapImageToggle.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;
using platform::ui::Button;
using platform::ui::Image;

constexpr float ROW_HEIGHT = 190.0f;
constexpr glm::vec4 ROW_BACK{0.05f, 0.07f, 0.16f, 0.35f};

// One row of the panel: the setting's name and its switch.
Corvane::SwapImageToggle& BuildRow(SceneObject& panel, const std::string& field,
                                   const std::string& caption, const std::string& sprite, float y) {
    // Rows are spaced ROW_HEIGHT apart but drawn 24 shorter: 190 - 24 = 166, which leaves a gap of
    // 24 between neighbours.
    SceneObject& row = Element(panel, field + "Row", TOP, {0, y}, {740, ROW_HEIGHT - 24});
    Decor(row, ROW_BACK, 48);
    Label(row, "caption", caption, LEFT, {230, 4}, {400, 80}, 64, TextAlign::Left);
    // A child of the panel rather than of the row, created after it as a later sibling; hence the
    // horizontal offset is from the panel's centre.
    SceneObject& toggle = Element(panel, field, TOP, {250, y + 4}, {170, 170});
    Image& picture = toggle.AddComponent<Image>();
    picture.preserveAspect = true;
    toggle.AddComponent<Button>();
    Corvane::SwapImageToggle& swap = toggle.AddComponent<Corvane::SwapImageToggle>();
    swap.onImage = sprite + "_on";
    swap.offImage = sprite + "_off";
    // Comes after both sprite names are set, since it has them to work with only from here on.
    swap.Refresh();
    return swap;
}

}  // namespace

SettingPopup& BuildSettingPopup(SceneObject& canvas, UIManager* hud, bool withMusic) {
    // Always active, so the switches copy the stored settings at scene start; its rectangle is
    // the one the HUD moves under a notch (its top edge holds the panel).
    SceneObject& host = canvas.CreateChild("SettingPopup");
    auto& rect = host.AddComponent<platform::ui::RectTransform>();
    rect.pivot = {0.5f, 1.0f};
    rect.Stretch();
    SettingPopup& settings = host.AddComponent<SettingPopup>();
    Ref<SettingPopup> self(&settings);

    SceneObject& shown = Fill(host, "popup");
    // Reaches above the rectangle too, which a notch pushes down.
    SceneObject& backdrop = Fill(shown, "background", {0, 0, 0, -400});
    Panel(backdrop, {0.0f, 0.0f, 0.0f, 0.7f}, 0);

    int rows = withMusic ? 3 : 2;
    float height = 330.0f + rows * ROW_HEIGHT;
    // Subtracting half the height keeps the top edge at -300 for any number of rows: three rows
    // give 900 and a centre at -750, two give 710 and -655.
    SceneObject& panel =
        FramedPanel(shown, "toggleGroup", TOP, {0, -300 - height * 0.5f}, {880, height});
    // The body and shine inside are decor and let presses through, so the frame's own image has to
    // take those that miss a switch.
    panel.GetComponent<Image>()->raycastTarget = true;
    SceneObject& ribbon = Element(panel, "title", TOP, {0, 40}, {640, 150});
    Image& banner = ribbon.AddComponent<Image>();
    banner.sprite = "banner_win";
    banner.preserveAspect = true;
    Decor(banner);
    Label(ribbon, "caption", "SETTINGS", CENTRE, {0, 14}, {520, 90}, 66);

    // Row centres run -200, -390, -580. The last row ends 237 above the panel's bottom with two
    // rows or three, clear of the OK button, whose top is at 155.
    float y = -200.0f;
    settings.vibrationToggle = Ref<Corvane::SwapImageToggle>(
        &BuildRow(panel, "vibrationToggle", "VIBRATION", "vibration", y));
    y -= ROW_HEIGHT;
    settings.soundToggle =
        Ref<Corvane::SwapImageToggle>(&BuildRow(panel, "soundToggle", "SOUND", "sound", y));
    if (withMusic) {
        y -= ROW_HEIGHT;
        settings.musicToggle =
            Ref<Corvane::SwapImageToggle>(&BuildRow(panel, "musicToggle", "MUSIC", "music", y));
    }

    Button& ok =
        MakeButton(panel, "okButton", ButtonStyle::Green, BOTTOM, {0, 90}, {380, 130}, "OK", 68);
    Button& close =
        MakeButton(panel, "closeButton", ButtonStyle::Red, TOP_RIGHT, {-50, -4}, {120, 120});
    Icon(close.sceneObject(), "icon", "close", CENTRE, {0, 6}, {92, 92});
    for (Button* b : {&ok, &close}) {
        OnClick(*b, self, &SettingPopup::HidePopup);
    }

    settings.popup = shown.ref();
    settings.toggleGroup = panel.ref();
    shown.SetActive(false);

    if (hud != nullptr) {
        hud->settingPopupRect = Ref<platform::ui::RectTransform>(&rect);
    }
    // Looked up once, here: the HUD's button must already be on the canvas, otherwise no click
    // opens the popup.
    if (SceneObject* button = canvas.FindDescendant("settingsButton")) {
        if (Button* b = button->GetComponent<Button>()) {
            OnClick(*b, self, &SettingPopup::ShowPopup);
        }
    }
    return settings;
}

}  // namespace content::ui
