#pragma once

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/Component.h"

namespace looks {

// Takes the hit moments of a look shown without a driver (the animation test scene), so
// its clips play without warnings; it only counts them.
class PreviewEvents final : public platform::Component, public platform::AnimationEventReceiver {
public:
    PreviewEvents();
    int attacks = 0;
    int skills = 0;
};

}  // namespace looks
