#pragma once

#include <optional>
#include <vector>

#include "platform/notifications/INotificationService.h"

namespace platform {

// A notification service in memory: it plans what it is given, reports the scripted
// notification as the one that opened the app and counts the cancels. The engine uses one
// until the program installs its own; tests read and script it.
class ScriptedNotificationService final : public INotificationService {
public:
    void Initialize(const std::vector<NotificationChannel>& channels) override;
    int Schedule(const Notification& notification) override;
    void SetReschedule(int id, bool reschedule) override;
    void CancelAll() override;
    std::optional<Notification> OpenedBy() override { return openedBy; }
    std::vector<Notification> Scheduled() override { return pending_; }

    // What OpenedBy reports.
    std::optional<Notification> openedBy;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    int InitializeCalls() const { return initializeCalls_; }
    int CancelAllCalls() const { return cancelAllCalls_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Notification> pending_;
    int nextId_ = 1;
    int initializeCalls_ = 0;
    int cancelAllCalls_ = 0;
};

}  // namespace platform
