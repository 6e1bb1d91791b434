/*
 * Draws uniform numbers from one seeded engine, so results depend on the order of calls.
 */
#include "platform/random/Random.h"

namespace platform {

int Random::Range(int min, int maxExclusive) {
    // A range with no value or just one returns min without advancing the engine.
    if (maxExclusive <= min + 1) {
        return min;
    }
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine_);
}

float Random::Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    std::uniform_real_distribution<float> d(min, max);
    return d(engine_);
}

}  // namespace platform
