#pragma once

namespace platform {
class SceneObject;
}

class BattyReward;
class UIManager;

namespace content::ui {

// Builds the bonus bat: the flying bat in the scene (hidden until released), its tap target
// and its reward popup on the canvas, named after the fields they fill, with the popup's
// buttons wired; the HUD's fight button stops the bat and closing the HUD's end-of-level
// popup (built before) releases it.
BattyReward& BuildBattyReward(platform::SceneObject& canvas, UIManager& hud);

}  // namespace content::ui
