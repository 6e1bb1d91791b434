#pragma once

#include <cstdint>

// The phone's vibration. Desktop builds have none; the count lets tools and tests see it.
class Vibration {
public:
    static void Vibrate();
    static int64_t Count() { return count; }

private:
    static inline int64_t count = 0;
};
