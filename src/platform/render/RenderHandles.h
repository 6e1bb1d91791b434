#pragma once

#include <cstdint>

namespace platform {

// Handles name what a renderer holds for the game. 0 is "none"; a handle of a destroyed
// object never names a new one (the slot's generation is part of the id).
struct MeshHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TargetHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TargetHandle&) const = default;
};

}  // namespace platform
