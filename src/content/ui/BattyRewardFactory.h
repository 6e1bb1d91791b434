#pragma once

namespace platform {
class SceneObject;
}

class BattyReward;

namespace content::ui {

// Builds the bonus bat: the flying bat in the scene (hidden until released), its tap target
// and its reward popup on the canvas, named after the fields they fill, with the popup's
// buttons wired. The HUD's fight button stops the bat (BattyReward::StopBattyGO) and the
// end-of-level popup releases it (ShowBattyGO).
BattyReward& BuildBattyReward(platform::SceneObject& canvas);

}  // namespace content::ui
