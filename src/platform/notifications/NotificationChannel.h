#pragma once

#include <string>

namespace platform {

// A group of notifications the player can mute as one in the system's settings.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool operator==(const NotificationChannel&) const = default;
};

}  // namespace platform
