#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::ui {

// The loading scene's canvas: a gradient sky, the game's name, a spinning coin and the frame
// of the loading bar, which carries LoadingManager. Drawn without atlas pictures, so it shows
// on the very first frame. Returns the canvas.
platform::SceneObject& BuildLoadingScreen(platform::Scene& scene);

}  // namespace content::ui
