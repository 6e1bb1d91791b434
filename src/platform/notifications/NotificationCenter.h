#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/notifications/Notification.h"
#include "platform/notifications/NotificationChannel.h"
#include "platform/notifications/PendingNotification.h"

namespace platform {

class INotificationService;

// The scene's handle on the notification service (NotificationSystem): the game sets up the
// channels through it, asks it for a new notification, plans and cancels.
class NotificationCenter : public Component {
public:
    // Registers the channels; until then CreateNotification gives none.
    void Initialize(const std::vector<NotificationChannel>& channels);
    bool Initialized() const { return initialized_; }

    // A blank notification on the first channel, or none before Initialize.
    std::optional<Notification> CreateNotification() const;
    PendingNotification ScheduleNotification(const Notification& notification);
    void CancelAllNotifications();
    // The notification that opened the app in this run, if any.
    std::optional<Notification> GetLastNotification();

private:
    INotificationService& Service() const;

    std::vector<NotificationChannel> channels_;
    bool initialized_ = false;
};

}  // namespace platform
