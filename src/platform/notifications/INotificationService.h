#pragma once

#include <optional>
#include <vector>

#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationChannel.h"

namespace platform {

// The phone's local-notification service as the game uses it. A phone build fills it with
// the system's notification API; the desktop program plans into the store
// (LocalNotificationService); tests script it. Main thread only.
class INotificationService {
public:
    virtual ~INotificationService() = default;

    // Registers the app's channels; a notification must name one of them.
    virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // Plans a notification and returns its id. Throws std::invalid_argument when its
    // channel was never registered.
    virtual int Schedule(const Notification& notification) = 0;
    virtual void SetReschedule(int id, bool reschedule) = 0;
    // Removes every notification of the app that has not been shown yet.
    virtual void CancelAll() = 0;
    // The notification the player tapped to open the app in this run, if any.
    virtual std::optional<Notification> OpenedBy() = 0;
    // The planned notifications in the order they were scheduled.
    virtual std::vector<Notification> Scheduled() = 0;
};

}  // namespace platform
