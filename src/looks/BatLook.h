#pragma once

#include "looks/LookPart.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Template.h"

namespace looks {

// The bonus bat: a round, big-eyed bat whose face looks up at the battle camera, with
// wings that flap and a gentle bob, looping in its one state "Fly". Joints: "Model" >
// "Body" > "WingL", "WingR", "EarL", "EarR".
class BatLook {
public:
    static constexpr const char* FLY = "Fly";
    // One flight loop: three wing beats and one bob.
    static constexpr float FLY_LENGTH = 1.0f;
    static constexpr int WING_BEATS = 3;
    static constexpr float FLAP_DEGREES = 38.0f;
    static constexpr float BOB_HEIGHT = 0.12f;

    static LookParts Parts();
    static platform::AnimatorControllerRef Controller();
    // Registered as BAT_LOOK: the parts and an Animator playing "Fly".
    static platform::TemplateRef Template();
};

}  // namespace looks
