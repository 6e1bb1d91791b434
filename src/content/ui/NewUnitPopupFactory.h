#pragma once

namespace platform {
class SceneObject;
}  // namespace platform

class NewUnitPopup;

namespace content::ui {

class UnitPortraits;

// The new unit popup on the canvas; it flies out of and back into the HUD's cards button.
NewUnitPopup& BuildNewUnitPopup(platform::SceneObject& canvas, UnitPortraits& portraits);

}  // namespace content::ui
