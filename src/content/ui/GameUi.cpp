#include "content/ui/GameUi.h"

#include "content/ui/BattyRewardFactory.h"
#include "content/ui/CheatPopupFactory.h"
#include "content/ui/EndGamePopupFactory.h"
#include "content/ui/HudFactory.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/EndGamePopup.h"
#include "ui/NewUnitPopup.h"
#include "ui/UIManager.h"

namespace content::ui {

platform::SceneObject& BuildGameUi(platform::Scene& scene) {
    platform::SceneObject& canvas = scene.CreateObject("UI");
    canvas.AddComponent<platform::ui::RectTransform>();
    canvas.AddComponent<platform::ui::Canvas>();
    UIManager& hud = canvas.AddComponent<UIManager>();
    BuildHud(canvas, hud);
    hud.endGamePopup = platform::Ref<EndGamePopup>(&BuildEndGamePopup(canvas));
    BuildBattyReward(canvas, hud);
    canvas.AddComponent<NewUnitPopup>();
    BuildCheatPopup(scene, canvas);
    return canvas;
}

}  // namespace content::ui
