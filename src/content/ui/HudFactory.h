#pragma once

namespace platform {
class SceneObject;
}

class UIManager;

namespace content::ui {

// Builds the HUD's element tree on the canvas, names every element after the field it fills
// and wires the HUD's fields and clicks.
void BuildHud(platform::SceneObject& canvas, UIManager& hud);

}  // namespace content::ui
