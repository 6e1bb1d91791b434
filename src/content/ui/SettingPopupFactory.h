#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

class SettingPopup;
class UIManager;

namespace content::ui {

// The settings popup on the canvas, opened by the HUD's settings button. Without `withMusic`
// it has the vibration and sound switches only. `hud`, when given, moves the popup's
// rectangle under a notch.
SettingPopup& BuildSettingPopup(platform::SceneObject& canvas, UIManager* hud,
                                bool withMusic = true);

}  // namespace content::ui
