/*
 * Compares names after stripping the layer prefix; an empty info matches nothing, not even "".
 */
#include "platform/animation/AnimatorStateInfo.h"

#include "platform/animation/AnimatorController.h"

namespace platform {

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    return !name.empty() && AnimatorController::StripLayer(stateName) == name;
}

}  // namespace platform
