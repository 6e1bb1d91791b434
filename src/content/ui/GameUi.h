#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::ui {

// The game scene's canvas with the HUD and the popups; returns the canvas object.
platform::SceneObject& BuildGameUi(platform::Scene& scene);

}  // namespace content::ui
