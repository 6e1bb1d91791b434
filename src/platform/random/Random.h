#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's random numbers. Seeded from the command line for reproducible runs.
class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed), seed_(seed) {}

    void Seed(uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    uint64_t SeedValue() const { return seed_; }

    // [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max].
    float Range(float min, float max);
    // [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    bool Chance(float probability) { return Value() < probability; }

private:
    std::mt19937_64 engine_;
    uint64_t seed_;
};

}  // namespace platform
