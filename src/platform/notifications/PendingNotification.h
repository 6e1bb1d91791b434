#pragma once

#include <utility>

#include "platform/notifications/Notification.h"

namespace platform {

class INotificationService;

// A notification as planned by the service, with the flag that may still change.
class PendingNotification {
public:
    PendingNotification(INotificationService& service, Notification notification)
        : service_(&service), notification_(std::move(notification)) {}

    const Notification& Get() const { return notification_; }
    bool Reschedule() const { return notification_.reschedule; }
    void SetReschedule(bool reschedule);

private:
    INotificationService* service_;  // not owned; the engine's service
    Notification notification_;
};

}  // namespace platform
