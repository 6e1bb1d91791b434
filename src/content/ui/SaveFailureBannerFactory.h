#pragma once

namespace platform {
class SceneObject;
}

class SaveFailureBanner;

namespace content::ui {

// The red band that tells the player the save cannot be written, under the top panel, over
// every popup; hidden until a write fails.
SaveFailureBanner& BuildSaveFailureBanner(platform::SceneObject& canvas);

}  // namespace content::ui
