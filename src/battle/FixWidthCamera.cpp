/*
 * Derives the main camera's vertical field of view from the screen's shape, so that narrow screens
 * keep a fixed horizontal angle.
 */
#include "battle/FixWidthCamera.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"

float FixWidthCamera::VerticalFovFor(float aspect) {
    if (aspect > STANDARD_ASPECT) {
        return VERTICAL_FOV;
    }
    float half = glm::radians(HORIZONTAL_FOV) / 2.0f;
    // The half angles obey tan(v/2) = tan(h/2) / aspect. At aspect 0.5, tan 16° / 0.5 is about
    // 0.573, which gives a vertical view of about 59.7 degrees.
    return glm::degrees(2.0f * std::atan(std::tan(half) / aspect));
}

void FixWidthCamera::Fix(platform::Engine& engine) {
    platform::Camera* camera = platform::Camera::Main(engine);
    glm::ivec2 screen = engine.ScreenSize();
    // A zero height would divide by zero below; the camera then keeps its current view.
    if (camera == nullptr || screen.y <= 0) {
        return;
    }
    float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    camera->fieldOfView = VerticalFovFor(aspect);
}
