#pragma once

#include "platform/core/Component.h"

namespace platform {

class RenderList;
class GraphicsSystem;

// A component that adds itself to each frame's draw description while it is active.
class Drawable : public Component {
public:
    // Adds this frame's draws for the given list.
    virtual void Draw(RenderList& list, GraphicsSystem& graphics) = 0;

    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace platform
