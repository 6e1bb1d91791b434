#include "content/Reminders.h"

#include "platform/core/SceneObject.h"
#include "platform/device/Device.h"
#include "platform/notifications/NotificationCenter.h"
#include "services/NotificationManager.h"
#include "services/ReminderTexts.h"

namespace content {

// The texts are loaded before any component is added, so a load that throws leaves the services
// object as it was. The notification center is added ahead of the manager.
void AddReminders(platform::SceneObject& services) {
    ReminderTexts texts = ReminderTexts::Load(platform::Device::AssetsFolder());
    services.AddComponent<platform::NotificationCenter>();
    auto& reminders = services.AddComponent<NotificationManager>();
    reminders.title = texts.title;
    reminders.text = texts.text;
}

}  // namespace content
