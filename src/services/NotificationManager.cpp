/*
 * Schedules the reminders from a routine that runs across several frames after the start. The
 * routine first claims the run-wide flag, then sets up the NotificationCenter, clears what was
 * planned before and sends one reminder per frame through SendNotification. Only when a
 * notification opened the app does it go on, waiting for analytics and reporting the event.
 */
#include "services/NotificationManager.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/log/Log.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/time/LocalTime.h"
#include "platform/time/UtcClock.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsManager.h"

namespace {

// Lives as long as the engine, that is the run: a scene loaded again finds it set.
struct RunState : platform::EngineSystem {
    explicit RunState(platform::Engine& /*engine*/) {}
    bool initialized = false;
};

}  // namespace

// The flag belongs to the engine, so the answer does not depend on a NotificationManager being
// alive.
bool NotificationManager::Initialized() {
    return platform::Engine::Current().System<RunState>().initialized;
}

void NotificationManager::OnStart() {
    StartRoutine(Run());
}

platform::Routine NotificationManager::Run() {
    RunState& run = engine().System<RunState>();
    // A second start in the same run throws here, before it can touch the reminders already
    // planned.
    if (run.initialized) {
        throw std::logic_error("NotificationsManager already initialized.");
    }
    // Set before the component check below, so a start that fails there counts as begun too.
    run.initialized = true;

    manager =
        platform::Ref<platform::NotificationCenter>(GetComponent<platform::NotificationCenter>());
    if (!manager) {
        throw std::logic_error("NotificationManager needs a NotificationCenter on its object");
    }
    manager->Initialize(
        {{REMINDER_CHANNEL_ID, REMINDER_CHANNEL_NAME, REMINDER_CHANNEL_DESCRIPTION}});
    // Asked before the notifications are cancelled and kept in a local, since the answer is needed
    // only after the reminders have been sent.
    const bool openedByNotification = manager->GetLastNotification().has_value();
    manager->CancelAllNotifications();
    platform::Log::Info("NotificationManager Initialized");

    // One instant serves all reminders: the loop spreads over seven frames, and reading the clock
    // in each pass would shift the later ones slightly.
    const int64_t now = platform::UtcClock::NowTicks();
    for (int days : REMINDER_DAYS) {
        co_await platform::NextFrame{};
        SendNotification(title, text, platform::LocalTime::AddDays(now, days));
    }
    if (!openedByNotification) {
        co_return;
    }
    // The manager is looked up again at each check, as it may not exist yet; a missing one counts
    // as not ready and the wait goes on.
    auto analyticsReady = [] {
        platform::Ref<AnalyticsManager> analytics = AnalyticsManager::I();
        return analytics && analytics->ServicesInitialized();
    };
    co_await platform::WaitUntil{analyticsReady};
    co_await platform::NextFrame{};
    platform::Log::Info(AnalyticsEvents::OPEN_APP_BY_NOTIFICATION);
    AnalyticsEvents::OpenAppByNotification();
}

// Gives up silently when the manager is not set, as before the routine has found it, or when the
// center creates no notification.
void NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                           int64_t deliveryTime, std::optional<int32_t> badgeNumber,
                                           bool reschedule, const std::string& channelId,
                                           const std::string& smallIcon,
                                           const std::string& largeIcon) {
    if (!manager) {
        return;
    }
    std::optional<platform::Notification> notification = manager->CreateNotification();
    if (!notification) {
        return;
    }
    notification->title = title;
    notification->body = body;
    // The reminders take this default, because Run passes no channel id.
    notification->group = channelId.empty() ? std::string(REMINDER_CHANNEL_ID) : channelId;
    notification->deliveryTime = deliveryTime;
    notification->smallIcon = smallIcon;
    notification->largeIcon = largeIcon;
    if (badgeNumber) {
        notification->badgeNumber = badgeNumber;
    }
    // The reschedule flag is set on the handle that scheduling returns, so it can only follow this
    // call.
    platform::PendingNotification pending = manager->ScheduleNotification(*notification);
    pending.SetReschedule(reschedule);
}
