#pragma once

#include <cstdint>

// Unit kind; stored as its integer value.
enum class MonsterType : int32_t { Melee = 0, Ranged = 1 };
