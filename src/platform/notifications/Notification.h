#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// One local notification. Empty icons mean the service's defaults.
struct Notification {
    int id = 0;  // given by the service when scheduled
    std::string title;
    std::string body;
    std::string group;         // the channel id
    int64_t deliveryTime = 0;  // UTC ticks
    std::optional<int32_t> badgeNumber;
    std::string smallIcon;
    std::string largeIcon;
    // Planned again by the service when the device restarts or the app comes back.
    bool reschedule = false;
    bool operator==(const Notification&) const = default;
};

}  // namespace platform
