#pragma once

#include "platform/core/Ref.h"
#include "platform/render/RenderHandles.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Camera;
}  // namespace platform

namespace platform::ui {

// Shows an off-screen render target (a live 3D figure, a unit portrait).
class RawImage : public Graphic {
public:
    TargetHandle texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    // From now on a live figure: the camera's picture, asked for each time the image is drawn
    // (the graphics system lets a picture nobody shows go), and nothing while the camera is
    // off or gone. `texture` follows it each frame.
    void ShowCamera(Camera& camera);

    void Draw(RenderList& list, const ScreenPlacement& placement,
              const UISystem& ui) const override;

    void OnActivate() override { FollowCamera(); }
    void OnLateUpdate() override { FollowCamera(); }

private:
    TargetHandle CameraPicture() const;
    void FollowCamera();

    Ref<Camera> camera_;
    bool followsCamera_ = false;
};

}  // namespace platform::ui
