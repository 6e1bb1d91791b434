#pragma once

#include <glm/vec4.hpp>

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace content::ui {

// The top of the loading sky: the window shows it from its very first moment, before the
// first frame is drawn, rather than black.
inline constexpr glm::vec4 LOADING_SKY_TOP{0.20f, 0.42f, 0.95f, 1.0f};

// The loading scene's canvas: a gradient sky, the game's name, a spinning coin and the frame
// of the loading bar, which carries LoadingManager. Drawn without atlas pictures, so it shows
// on the very first frame. Returns the canvas.
platform::SceneObject& BuildLoadingScreen(platform::Scene& scene);

}  // namespace content::ui
