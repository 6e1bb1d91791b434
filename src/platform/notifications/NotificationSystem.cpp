/*
 * Owns the current service, starting with a scripted one; Use destroys the previous one, so
 * references to it must not be kept.
 */
#include "platform/notifications/NotificationSystem.h"

#include <stdexcept>

#include "platform/notifications/ScriptedNotificationService.h"

namespace platform {

NotificationSystem::NotificationSystem(Engine& /*engine*/) {
    Use(std::make_unique<ScriptedNotificationService>());
}

void NotificationSystem::Use(std::unique_ptr<INotificationService> service) {
    if (!service) {
        throw std::invalid_argument("NotificationSystem::Use: no service");
    }
    // Taken before the move empties `service`; null for other types.
    scripted_ = dynamic_cast<ScriptedNotificationService*>(service.get());
    service_ = std::move(service);
}

}  // namespace platform
