/*
 * Forwards scene calls to whichever service NotificationSystem currently holds, looked up on each
 * call. It keeps its own copy of the channels to choose the group of a new notification.
 */
#include "platform/notifications/NotificationCenter.h"

#include "platform/core/Engine.h"
#include "platform/notifications/NotificationSystem.h"

namespace platform {

INotificationService& NotificationCenter::Service() const {
    return engine().System<NotificationSystem>().Service();
}

void NotificationCenter::Initialize(const std::vector<NotificationChannel>& channels) {
    // The service goes first: if it throws, this component's channels and flag stay unchanged.
    Service().Initialize(channels);
    channels_ = channels;
    initialized_ = true;
}

std::optional<Notification> NotificationCenter::CreateNotification() const {
    // Initializing with an empty list also yields none, since front() needs an element.
    if (!initialized_ || channels_.empty()) {
        return std::nullopt;
    }
    Notification n;
    n.group = channels_.front().id;
    return n;
}

PendingNotification NotificationCenter::ScheduleNotification(const Notification& notification) {
    Notification planned = notification;
    // The returned handle needs the assigned id to address this notification later.
    planned.id = Service().Schedule(notification);
    return PendingNotification(Service(), std::move(planned));
}

void NotificationCenter::CancelAllNotifications() {
    Service().CancelAll();
}

std::optional<Notification> NotificationCenter::GetLastNotification() {
    return Service().OpenedBy();
}

}  // namespace platform
