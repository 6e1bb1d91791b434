#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class RectTransform;
}

namespace content::ui {

// On a screen wider than a phone the canvas matches the screen's height, so the HUD's panels
// would keep a phone's share of the height but sit small in far corners. This grows the top
// and bottom panels (up to a third larger on a square or landscape screen), about their outer
// edge, and narrows their layout width so that, grown, they still span the screen.
class HudScaler : public platform::Component {
public:
    std::vector<platform::Ref<platform::ui::RectTransform>> bands;

    // The panels' scale for a canvas of this size: 1 on 9:16 and taller shapes.
    static float ScaleFor(glm::vec2 canvasSize);

    void OnStart() override;
    void OnUpdate() override;

private:
    void Apply();
    glm::vec2 applied_{0.0f};
};

}  // namespace content::ui
