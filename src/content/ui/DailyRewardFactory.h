#pragma once

namespace platform {
class SceneObject;
}
class UIManager;

namespace content::ui {

// The daily gift calendar on the canvas, sliding out of the HUD's daily icon; sets the HUD's
// daily hooks (red dot, icon click).
void BuildDailyReward(platform::SceneObject& canvas, UIManager& hud);

}  // namespace content::ui
