#pragma once

#include "platform/render/RenderHandles.h"
#include "platform/ui/Graphic.h"

namespace platform::ui {

// Shows an off-screen render target (a live 3D figure, a unit portrait).
class RawImage : public Graphic {
public:
    TargetHandle texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Draw(RenderList& list, const ScreenPlacement& placement,
              const UISystem& ui) const override;
};

}  // namespace platform::ui
