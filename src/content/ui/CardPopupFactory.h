#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

class CardPopup;

namespace content::ui {

class UnitPortraits;

// The unit cards popup on the canvas, opened by the HUD's cards button.
CardPopup& BuildCardPopup(platform::SceneObject& canvas, UnitPortraits& portraits);

}  // namespace content::ui
