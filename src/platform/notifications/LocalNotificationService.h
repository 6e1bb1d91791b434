#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/INotificationService.h"

namespace platform {

class KeyValueStore;

// The desktop program's notification service: nothing pops up, but the planned
// notifications and the channels are kept in the store, where `merge-arena reminders` reads
// them. The notification that "opened" the app is the planned one whose id the program was
// started with (--opened-by-notification), looked up before anything can cancel it.
class LocalNotificationService final : public INotificationService {
public:
    static constexpr const char* CHANNELS_KEY = "notification_channels";
    static constexpr const char* PENDING_KEY = "notification_pending";
    static constexpr const char* NEXT_ID_KEY = "notification_next_id";

    // Where the entries go, asked at each use: the program passes KeyValueStore::Shared, so
    // a store closed and opened again in between is never a dangling one.
    using StoreSource = std::function<KeyValueStore&()>;

    explicit LocalNotificationService(StoreSource store,
                                      std::optional<int> openedById = std::nullopt);
    // `store` must outlive the service.
    explicit LocalNotificationService(KeyValueStore& store,
                                      std::optional<int> openedById = std::nullopt);

    void Initialize(const std::vector<NotificationChannel>& channels) override;
    int Schedule(const Notification& notification) override;
    void SetReschedule(int id, bool reschedule) override;
    void CancelAll() override;
    std::optional<Notification> OpenedBy() override { return openedBy_; }
    std::vector<Notification> Scheduled() override;

    std::vector<NotificationChannel> Channels();

private:
    void Save(const std::vector<Notification>& pending);
    // Runs a store write; a failure is logged and left to the store's retries.
    void Write(const std::function<void()>& write);

    KeyValueStore& Store() { return store_(); }

    StoreSource store_;
    std::optional<Notification> openedBy_;
};

}  // namespace platform
