#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/render/CameraState.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderHandles.h"

namespace platform {

// A perspective camera looking along its object's forward. The one tagged "MainCamera" draws
// the window. A camera given a target size draws off-screen instead, into a picture of its
// own every frame that picture is on screen (a live 3D figure in the UI).
class Camera : public Component {
public:
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    glm::vec4 clearColour{0.55f, 0.75f, 0.95f, 1.0f};
    // Only drawables whose layer bit is set here are drawn.
    uint32_t cullingMask = ALL_LAYERS;
    // Pixels of the off-screen picture; 0x0 draws the window.
    glm::ivec2 targetSize{0, 0};
    // The picture height its meshes' detail is chosen for; 0: targetSize's. A close-up
    // drawn into a smaller picture on a smaller screen keeps the detail of its largest.
    int detailHeight = 0;

    bool RendersOffScreen() const { return targetSize.x > 0 && targetSize.y > 0; }
    // The off-screen picture, made on first use; empty without a renderer or a target size.
    // Shown by a RawImage. The camera owns it; it goes with the camera or the renderer.
    TargetHandle TargetTexture();
    // Close-ups (the animation test, portraits) keep every mesh at full detail, however
    // small it is on screen.
    bool fullDetail = false;
    // In the window's view: the most triangles its moving meshes (and their outlines) may
    // take; detail drops everywhere alike until they fit. 0: no cap.
    int64_t triangleBudget = 0;

    CameraState State() const;
    // Screen points are window pixels from the top-left corner.
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    std::optional<glm::vec3> WorldToScreenPoint(glm::vec3 world) const;

    // The camera of the object tagged "MainCamera", else the first active camera that draws
    // the window.
    static Camera* Main(const Engine& engine);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;
};

}  // namespace platform
