#pragma once

namespace looks {

// Part names the drivers and projectiles look up on a look.
inline constexpr const char* LAUNCH_POINT = "LaunchPoint";
// The long-hand driver's hand (flies to the target) and arm (stretched towards it); both
// are children of the shoulder "ArmR", whose local z points forward.
inline constexpr const char* LOOK_HAND = "Hand";
inline constexpr const char* LOOK_ARM = "Arm";
// The stretching arm is one unit long at scale 1: its length per unit of hand distance.
inline constexpr float LONG_ARM_RATIO = 1.0f;

}  // namespace looks
