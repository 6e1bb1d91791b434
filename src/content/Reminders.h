#pragma once

namespace platform {
class SceneObject;
}

namespace content {

// Puts the notification center and the reminder planner on the game scene's services
// object, with the texts of the shipped assets.
void AddReminders(platform::SceneObject& services);

}  // namespace content
