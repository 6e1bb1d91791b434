#pragma once

namespace platform {

// The device's vibration motor: a game controller's rumble or a haptic device, opened on the
// first use in a windowed program. Headless runs, and machines without one, stay silent.
class Rumble {
public:
    // Starts a rumble of `seconds` at full strength; false when there is nothing to rumble.
    static bool Play(float seconds);
    // Whether a rumble device was found (opens it on first use).
    static bool Available();
};

}  // namespace platform
