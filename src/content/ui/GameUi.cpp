#include "content/ui/GameUi.h"

#include "content/ui/BattyRewardFactory.h"
#include "content/ui/CardPopupFactory.h"
#include "content/ui/CheatPopupFactory.h"
#include "content/ui/DailyRewardFactory.h"
#include "content/ui/EndGamePopupFactory.h"
#include "content/ui/HudFactory.h"
#include "content/ui/IdleRewardFactory.h"
#include "content/ui/NewUnitPopupFactory.h"
#include "content/ui/SettingPopupFactory.h"
#include "content/ui/UiKit.h"
#include "content/ui/UnitPortraits.h"
#include "content/ui/VideoBreakFactory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace content::ui {

platform::SceneObject& BuildGameUi(platform::Scene& scene) {
    platform::SceneObject& canvas = CanvasRoot(scene, "UI");
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildHud(canvas, hud);
    // The looks are photographed for the UI on first use, on a stage of their own.
    UnitPortraits& portraits = scene.CreateObject("UnitPortraits").AddComponent<UnitPortraits>();
    hud.portraitOf = [ref = platform::Ref<UnitPortraits>(&portraits)](MonsterType type, int level) {
        return ref ? ref->Get(type, level) : platform::TargetHandle{};
    };
    BuildCardPopup(canvas, portraits);
    BuildSettingPopup(canvas, &hud);
    hud.endGamePopup = platform::Ref<EndGamePopup>(&BuildEndGamePopup(canvas));
    BuildBattyReward(canvas);
    BuildNewUnitPopup(canvas, portraits);
    // The reward popups the end-of-level popup opens draw over it.
    BuildDailyReward(canvas, hud);
    BuildIdleReward(canvas, hud);
    BuildCheatPopup(scene, canvas);
    BuildVideoBreak(scene, portraits);
    // Toasts ("REWARD VIDEO NOT AVAILABLE") read over every popup.
    if (hud.toastText) {
        if (platform::SceneObject* holder = hud.toastText->sceneObject().Parent()) {
            holder->SetAsLastSibling();
        }
    }
    return canvas;
}

}  // namespace content::ui
