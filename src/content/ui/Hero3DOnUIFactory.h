#pragma once

class Hero3DOnUI;

namespace platform {
class Scene;
}  // namespace platform

namespace content {
struct UnitCatalogue;
}  // namespace content

namespace content::ui {

// The popups' 3D figures of every kind and level of the catalogue (made when first shown),
// far below the battlefield, and the camera that draws them into a picture with a
// transparent background. LookLibrary::Register must have run.
Hero3DOnUI& BuildHero3DOnUI(platform::Scene& scene, const UnitCatalogue& catalogue);

}  // namespace content::ui
