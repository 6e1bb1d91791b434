#pragma once

#include <string_view>

namespace platform {

// What the analytics service's dependency check found. Only Available makes it usable.
enum class DependencyStatus {
    Available,
    Missing,       // a part the service needs is not installed
    Disabled,      // present but switched off on the device
    NoPermission,  // the service may not write where it must
    NeedsUpdate,   // present but too old
    Other,         // unavailable for another reason
};

std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace platform
