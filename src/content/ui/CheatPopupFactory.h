#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

class CheatPopup;

namespace content::ui {

// The cheat panel on a canvas of its own above the HUD (`hudCanvas`, which it shows and
// hides). Its buttons are named after the operations they call.
CheatPopup& BuildCheatPopup(platform::Scene& scene, platform::SceneObject& hudCanvas);

}  // namespace content::ui
