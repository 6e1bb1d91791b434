/*
 * Keeps channels and planned notifications in vectors and counts the calls to Initialize and
 * CancelAll. As with the stored service, Initialize must supply a channel before Schedule accepts
 * its id as a group.
 */
#include "platform/notifications/ScriptedNotificationService.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

void ScriptedNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    ++initializeCalls_;
    channels_ = channels;
}

int ScriptedNotificationService::Schedule(const Notification& notification) {
    bool known = std::any_of(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) {
        return c.id == notification.group;
    });
    if (!known) {
        throw std::invalid_argument("Notification channel \"" + notification.group +
                                    "\" was never registered");
    }
    Notification planned = notification;
    // Ids start at 1 and are not reset by CancelAll: after planning 1 and 2 and cancelling, the
    // next is 3.
    planned.id = nextId_++;
    pending_.push_back(planned);
    return planned.id;
}

void ScriptedNotificationService::SetReschedule(int id, bool reschedule) {
    for (Notification& n : pending_) {
        if (n.id == id) {
            n.reschedule = reschedule;
        }
    }
}

void ScriptedNotificationService::CancelAll() {
    ++cancelAllCalls_;
    pending_.clear();
}

}  // namespace platform
