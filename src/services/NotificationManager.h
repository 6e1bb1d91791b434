#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {
class NotificationCenter;
}

// Plans the reminders at every start of the app: the old ones go, seven new ones come 1 to
// 30 days ahead at the local time of the start, all with the same title and text. When a
// reminder opened the app, it reports "open_app_by_notification" once analytics is ready.
// Sits next to the scene's NotificationCenter, which it drives.
class NotificationManager : public platform::Component {
public:
    static constexpr const char* REMINDER_CHANNEL_ID = "reminder_channel";
    static constexpr const char* REMINDER_CHANNEL_NAME = "Reminder Channel";
    static constexpr const char* REMINDER_CHANNEL_DESCRIPTION = "Reminder notifications";
    static constexpr std::array<int, 7> REMINDER_DAYS{1, 2, 3, 5, 7, 15, 30};

    // Set once the start routine has begun in this run.
    static bool Initialized();

    std::string title;
    std::string text;

    // `deliveryTime` in UTC ticks; an empty channel id means the reminder channel and empty
    // icons the service's defaults.
    void SendNotification(const std::string& title, const std::string& body, int64_t deliveryTime,
                          std::optional<int32_t> badgeNumber = std::nullopt,
                          bool reschedule = false, const std::string& channelId = "",
                          const std::string& smallIcon = "", const std::string& largeIcon = "");

    void OnStart() override;

private:
    platform::Routine Run();

    platform::Ref<platform::NotificationCenter> manager;
};
