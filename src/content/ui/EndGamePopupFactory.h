#pragma once

class EndGamePopup;

namespace platform {
class SceneObject;
}  // namespace platform

namespace content::ui {

// The end-of-level popup on `canvas` (an object with a Canvas): a full-screen backdrop, the
// result banners, the hero figure, the reward, the multiplier bar with its arrow, the video
// button and "No thanks". Every element is named after the popup field it fills. The popup
// hides itself once created.
EndGamePopup& BuildEndGamePopup(platform::SceneObject& canvas);

}  // namespace content::ui
