/*
 * Maps a status to a string literal, so the returned view stays valid for the whole run. A value
 * outside the enumerators falls past the switch and reads as Other.
 */
#include "platform/analytics/DependencyStatus.h"

namespace platform {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::NoPermission:
            return "NoPermission";
        case DependencyStatus::NeedsUpdate:
            return "NeedsUpdate";
        case DependencyStatus::Other:
            return "Other";
    }
    return "Other";
}

}  // namespace platform
