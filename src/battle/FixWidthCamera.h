#pragma once

namespace platform {
class Camera;
class Engine;
}  // namespace platform

// Keeps the battlefield's width in view on tall screens.
class FixWidthCamera {
public:
    static constexpr float STANDARD_ASPECT = 0.5660378f;
    static constexpr float HORIZONTAL_FOV = 32.0f;
    static constexpr float VERTICAL_FOV = 50.0f;

    // The vertical field of view for a screen of `aspect` (width / height).
    static float VerticalFovFor(float aspect);
    // Sets the main camera's field of view from the screen's aspect.
    static void Fix(platform::Engine& engine);
};
