#pragma once

#include <cstdint>

namespace platform {

// The per-frame hooks of a component, as bits: the engine calls each only on components
// whose class overrides it.
inline constexpr uint8_t kUpdateHook = 1;
inline constexpr uint8_t kPhysicsStepHook = 2;
inline constexpr uint8_t kLateUpdateHook = 4;

}  // namespace platform
