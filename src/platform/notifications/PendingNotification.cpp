/*
 * Forwards the flag to the service by id, then updates the local copy to match.
 */
#include "platform/notifications/PendingNotification.h"

#include "platform/notifications/INotificationService.h"

namespace platform {

void PendingNotification::SetReschedule(bool reschedule) {
    service_->SetReschedule(notification_.id, reschedule);
    notification_.reschedule = reschedule;
}

}  // namespace platform
