#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Component.h"

namespace platform {

class RenderList;
class GraphicsSystem;

// A component that adds itself to each frame's draw description while it is active.
class Drawable : public Component {
public:
    // Cameras draw it when this layer's bit is in their culling mask (0..31).
    int layer = 0;
    uint32_t LayerBit() const { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // Adds this frame's draws for the given list.
    virtual void Draw(RenderList& list, GraphicsSystem& graphics) = 0;

    void OnActivate() override;
    void OnDeactivate() override;

protected:
    // The graphics system it is listed with while active, else null.
    GraphicsSystem* Graphics() const { return graphics_; }

private:
    friend class GraphicsSystem;
    GraphicsSystem* graphics_ = nullptr;
    // Its place in the graphics system's list while listed.
    size_t drawSlot_ = SIZE_MAX;
};

}  // namespace platform
