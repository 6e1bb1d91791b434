/*
 * Counts "OnAttack" and "OnSkill" animation events through two handlers that are registered on
 * construction.
 */
#include "looks/PreviewEvents.h"

namespace looks {

PreviewEvents::PreviewEvents() {
    RegisterAnimationEvent("OnAttack", [this](const platform::AnimationEvent&) { ++attacks; });
    RegisterAnimationEvent("OnSkill", [this](const platform::AnimationEvent&) { ++skills; });
}

}  // namespace looks
