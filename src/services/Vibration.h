#pragma once

#include <cstdint>

// The phone's vibration: the device's rumble where it has one, silent otherwise. The count
// lets tools and tests see it.
class Vibration {
public:
    static constexpr float DURATION = 0.4f;

    static void Vibrate();
    static int64_t Count() { return count; }

private:
    static inline int64_t count = 0;
};
