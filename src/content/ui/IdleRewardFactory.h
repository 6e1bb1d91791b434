#pragma once

namespace platform {
class SceneObject;
}
class UIManager;

namespace content::ui {

// The idle reward popup on the canvas, sliding out of the HUD's idle icon; sets the HUD's
// idle hooks (red dot, amount, icon click).
void BuildIdleReward(platform::SceneObject& canvas, UIManager& hud);

}  // namespace content::ui
