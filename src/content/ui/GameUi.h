#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::ui {

// The game scene's canvas with the HUD and the popups; returns the canvas object. With the
// developer tools the back key opens the cheat panel; without, it closes the topmost popup.
platform::SceneObject& BuildGameUi(platform::Scene& scene, bool developerTools);

}  // namespace content::ui
