#pragma once

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

class VideoBreak;

namespace content::ui {

class UnitPortraits;

// The local ad provider's on-screen break, on a canvas of its own above every other one but
// the developer's cheat panel, and hidden until a video is shown.
VideoBreak& BuildVideoBreak(platform::Scene& scene, UnitPortraits& portraits);

}  // namespace content::ui
