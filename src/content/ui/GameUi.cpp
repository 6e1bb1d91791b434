/*
 * Assembles the game scene's UI: it creates the canvas, adds the HUD, then each popup, and finally
 * fixes what draws on top. The order of calls matters twice over, because later children draw over
 * earlier ones and because some builders use what earlier ones made. The UIManager on the canvas
 * links the parts, holding the portrait callback and the end-of-level popup. The developer flag
 * decides between the cheat panel and the back key that closes popups.
 */
#include "content/ui/GameUi.h"

#include <string>

#include "content/ui/BattyRewardFactory.h"
#include "content/ui/CardPopupFactory.h"
#include "content/ui/CheatPopupFactory.h"
#include "content/ui/DailyRewardFactory.h"
#include "content/ui/EndGamePopupFactory.h"
#include "content/ui/HudFactory.h"
#include "content/ui/IdleRewardFactory.h"
#include "content/ui/NewUnitPopupFactory.h"
#include "content/ui/SaveFailureBannerFactory.h"
#include "content/ui/SettingPopupFactory.h"
#include "content/ui/UiKit.h"
#include "content/ui/UnitPortraits.h"
#include "content/ui/VideoBreakFactory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackKeyCloser.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace content::ui {
namespace {

// The player's back key: each popup with the button that closes it, in drawing order (the
// video break's canvas draws over the HUD's).
void AddBackKey(platform::Scene& scene, platform::SceneObject& canvas) {
    struct Entry {
        platform::SceneObject* canvas;
        const char* panel;
        const char* close;
    };
    // Finds the canvas by its root name, so the video break has to be built before this function
    // runs.
    platform::SceneObject* videoCanvas = scene.FindRoot("VideoBreakUI");
    const Entry entries[] = {
        {&canvas, "BattyReward/popup", "BattyReward/popup/closeButton"},
        {&canvas, "CardPopup", "CardPopup/closeButton"},
        {&canvas, "SettingPopup/popup", "SettingPopup/popup/toggleGroup/closeButton"},
        {&canvas, "EndGamePopup", "EndGamePopup/main/noThankButton"},
        {&canvas, "NewUnitPopup/root", "NewUnitPopup/closeButton"},
        {&canvas, "DailyRewardPopup/DailyReward", "DailyRewardPopup/DailyReward/closeButton"},
        {&canvas, "IdleRewardPopup/IdleReward", "IdleRewardPopup/IdleReward/closeButton"},
        {videoCanvas, "VideoBreak", "VideoBreak/closeButton"},
    };
    BackKeyCloser& back = canvas.AddComponent<BackKeyCloser>();
    // Entries are added in table order, which must stay the drawing order. The paths are object
    // names set by the popup builders, so a renamed object no longer resolves.
    for (const Entry& e : entries) {
        platform::SceneObject* panel = e.canvas ? e.canvas->FindPath(e.panel) : nullptr;
        platform::SceneObject* close = e.canvas ? e.canvas->FindPath(e.close) : nullptr;
        platform::ui::Button* button =
            close ? close->GetComponent<platform::ui::Button>() : nullptr;
        // An entry without its panel or its button is logged and left out; the remaining popups
        // still get their back key.
        if (panel == nullptr || button == nullptr) {
            platform::Log::Error(std::string("Back key: no popup ") + e.panel);
            continue;
        }
        back.popups.push_back({panel->ref(), platform::Ref<platform::ui::Button>(button)});
    }
}

}  // namespace

platform::SceneObject& BuildGameUi(platform::Scene& scene, bool developerTools) {
    platform::SceneObject& canvas = CanvasRoot(scene, "UI");
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildHud(canvas, hud);
    // The looks are photographed for the UI on first use, on a stage of their own.
    UnitPortraits& portraits = scene.CreateObject("UnitPortraits").AddComponent<UnitPortraits>();
    // The callback outlives this function, so it captures a Ref by value and checks it on each
    // call. Once the portraits object is gone, the image is left as it is.
    hud.showPortrait = [ref = platform::Ref<UnitPortraits>(&portraits)](
                           platform::ui::RawImage& image, MonsterType type, int level) {
        if (ref) {
            ref->Show(image, type, level);
        }
    };
    // These builders come after BuildHud: the daily popup, for one, reads the icon group the HUD
    // stored in the manager.
    BuildCardPopup(canvas, portraits);
    BuildSettingPopup(canvas, &hud);
    hud.endGamePopup = platform::Ref<EndGamePopup>(&BuildEndGamePopup(canvas));
    BuildBattyReward(canvas);
    BuildNewUnitPopup(canvas, portraits);
    // The reward popups the end-of-level popup opens draw over it.
    BuildDailyReward(canvas, hud);
    BuildIdleReward(canvas, hud);
    if (developerTools) {
        BuildCheatPopup(scene, canvas);
    }
    BuildVideoBreak(scene, portraits);
    // The back key is set up only after all popups exist, since it resolves their paths
    // immediately.
    if (!developerTools) {
        AddBackKey(scene, canvas);
    }
    // Toasts ("REWARD VIDEO NOT AVAILABLE") read over every popup.
    if (hud.toastText) {
        // The toast's holder is moved, not the text, because the holder is the canvas's direct
        // child and so the one whose order counts among the popups.
        if (platform::SceneObject* holder = hud.toastText->sceneObject().Parent()) {
            holder->SetAsLastSibling();
        }
    }
    // A save that cannot be written is told over everything, the toasts included.
    BuildSaveFailureBanner(canvas);
    return canvas;
}

}  // namespace content::ui
